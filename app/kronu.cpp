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

#include "platform/datafolder.h"
#include "platform/hints.h"
#include "platform/lazyicons.h"
#include "platform/messages.h"
#include "platform/styles.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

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

namespace {

// Where the running clock listens, tried in this order: in the settings
// folder, and, for a folder whose path is too long for a socket, in the
// temporary folder under a name made from that path.
QStringList socketNavne(const QString &optDir)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(optDir), QCryptographicHash::Sha1).toHex();
    return {optDir + QStringLiteral("/kronu.sock"),
            QDir::tempPath() + QStringLiteral("/kronu-") + QString::fromLatin1(hash.left(16))};
}

// The user's settings folder, as the main window will name it.
QString settingsFolder()
{
    return DataFolder::userDir() + QStringLiteral("/Egenskaber");
}

} // namespace

struct TEtUr::Data
{
    Data(const QString &optDir, std::function<void()> vis)
        : optDir(optDir), vis(std::move(vis)), lock(optDir + QStringLiteral("/kronu.lock"))
    {
    }
    QString optDir;
    std::function<void()> vis;
    QLockFile lock;
    QLocalServer server;
};

TEtUr::TEtUr(const QString &optDir, std::function<void()> vis) : d(std::make_unique<Data>(optDir, std::move(vis))) {}

TEtUr::~TEtUr() = default;

bool TEtUr::Foerst()
{
    DataFolder::ensureDir(d->optDir);
    // A lock is stale only when the clock that took it is gone, however
    // long it has run.
    d->lock.setStaleLockTime(0);
    if (!d->lock.tryLock(0) && d->lock.error() == QLockFile::LockFailedError)
        return false;
    // A lock that cannot be made at all (an unwritable folder) guards
    // nothing, and the clock runs all the same.
    d->server.setSocketOptions(QLocalServer::UserAccessOption);
    for (const QString &navn : socketNavne(d->optDir)) {
        // Only the lock's holder gets here: a socket left there is stale.
        QLocalServer::removeServer(navn);
        if (d->server.listen(navn))
            break;
    }
    QObject::connect(&d->server, &QLocalServer::newConnection, &d->server, [this] {
        while (QLocalSocket *socket = d->server.nextPendingConnection())
            socket->deleteLater();
        if (d->vis)
            d->vis();
    });
    return true;
}

bool TEtUr::VisDetAndet()
{
    for (const QString &navn : socketNavne(d->optDir)) {
        QLocalSocket socket;
        socket.connectToServer(navn);
        if (socket.waitForConnected(1000)) {
            socket.write("vis\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return true;
        }
    }
    return false;
}

int RunKronu(int &argc, char **argv)
{
    // The clock repaints every second. Through the X server's shared memory
    // each paint first waits for the server to be done with the last one, a
    // round trip that wakes the program twice more a second; pictures this
    // small cost no more sent over the connection. Only this program is
    // told so, not the programs it starts.
    const bool sharedMemoryChosen = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (!sharedMemoryChosen)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    if (!sharedMemoryChosen)
        qunsetenv("QT_XCB_NO_MITSHM");
    // The standard icons of windows not yet shown are made when first drawn.
    QApplication::setStyle(new TLazyIconStyle);
    Q_INIT_RESOURCE(kronu);
    QApplication::setApplicationName(QStringLiteral("Kronu"));
    // The desktop knows the program by its desktop entry; the windows'
    // captions stay their own, with no program name added.
    QGuiApplication::setDesktopFileName(QStringLiteral("kronu"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kronu.png")));
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start brings the running clock forward and ends.
    TEtUr etUr(settingsFolder(), [] {
        if (!mainform)
            return;
        if (mainform->isMinimized())
            mainform->showNormal();
        mainform->show();
        mainform->raise();
        mainform->activateWindow();
    });
    if (!etUr.Foerst()) {
        etUr.VisDetAndet();
        return 0;
    }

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
