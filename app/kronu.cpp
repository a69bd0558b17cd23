#include "kronu.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "find.h"
#include "gemhentformUnit.h"
#include "information.h"
#include "main.h"
#include "Spm.h"
#include "tekstformUnit.h"
#include "url.h"

#include "platform/hints.h"
#include "platform/messages.h"
#include "platform/styles.h"

#include <QApplication>
#include <QIcon>

void CreateForms()
{
    mainform = new Tmainform;
    alarmform = new Talarmform;
    egenskabsform = new Tegenskabsform;
    gemhentform = new Tgemhentform;
    spmForm = new TspmForm;
    urlform = new Turlform;
    infoform = new Tinfoform;
    editform = new Teditform;
    tekstform = new Ttekstform;
}

template <typename T>
static void destroy(T *&form)
{
    delete form;
    form = nullptr;
}

void DestroyForms()
{
    destroy(tekstform);
    destroy(editform);
    destroy(infoform);
    destroy(urlform);
    destroy(spmForm);
    destroy(gemhentform);
    destroy(egenskabsform);
    destroy(alarmform);
    destroy(mainform);
}

int RunKronu(int &argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(kronu);
    QApplication::setApplicationName(QStringLiteral("Kronu"));
    // The desktop knows the program by its desktop entry; the windows'
    // captions stay their own, with no program name added.
    QGuiApplication::setDesktopFileName(QStringLiteral("kronu"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kronu.png")));
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    Hints::install();
    // The properties window puts the user's own style in its place.
    QString error;
    if (!Styles::setCurrent(QStringLiteral("Iceberg Classico"), &error))
        ShowMessage(error);
    CreateForms();
    mainform->show();
    const int result = QApplication::exec();
    DestroyForms();
    return result;
}
