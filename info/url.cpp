/*
 * A separate window showing the information window's history list. It stores only its width and
 * height in "urlboks.txt" in the main form's option folder. Double-clicking an entry makes
 * infoform open it. The window can also drop case-insensitive duplicates or clear the list. Every
 * insert, removal or reset in the list's model re-evaluates its two actions and infoform's
 * actions. Both actions and the double-click write infoform->urlIndex directly, so infoform must
 * exist when they run.
 */
#include "url.h"

#include "information.h"
#include "main.h"

#include "platform/fonts.h"
#include "platform/hints.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QAbstractItemModel>
#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QStyle>

Turlform *urlform = nullptr;

Turlform::Turlform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // Qt::Window makes the widget a top-level window even when it has a parent.
    setWindowFlags(Qt::Window);
    setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 11));
    ArensDobbelt->setIcon(Styles::standardPicture(QStyle::SP_DialogResetButton));
    AsletAlle->setIcon(Styles::standardPicture(QStyle::SP_TrashIcon));
    rensKnap->setDefaultAction(ArensDobbelt);
    sletKnap->setDefaultAction(AsletAlle);

    connect(ArensDobbelt, &QAction::triggered, this, &Turlform::ArensDobbeltExecute);
    connect(AsletAlle, &QAction::triggered, this, &Turlform::AsletAlleExecute);
    connect(lukKnap, &QPushButton::clicked, this, &Turlform::close);
    connect(urlListe, &QListWidget::itemDoubleClicked, this, &Turlform::urlListeDblClick);
    // Watching the model catches every change, including clear and addItems below, so the enabled
    // states never lag the list.
    QAbstractItemModel *model = urlListe->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &Turlform::listChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &Turlform::listChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &Turlform::listChanged);

    FormCreate();
    // Sets the actions' first enabled states from the list as setupUi left it.
    listChanged();
}

Turlform::~Turlform()
{
    // The list empties itself while it is destroyed; nothing here is told.
    urlListe->model()->disconnect(this);
}

void Turlform::FormCreate()
{
    optfilnavn = mainform->optDir + QStringLiteral("/urlboks.txt");
    hentOpt();
    WindowGeometry::centreOnFirstShow(this, mainform);
}

void Turlform::hentOpt()
{
    // A short or damaged file leaves the window at its own size.
    if (const auto v = WindowGeometry::readIntegers(optfilnavn, 2); v && v->at(0) > 0 && v->at(1) > 0) {
        // Only the size is stored; the current top-left is kept, and centreOnFirstShow places the
        // window afterwards.
        const QPoint at = WindowGeometry::frame(this).topLeft();
        WindowGeometry::setFrame(this, WindowGeometry::fromFile(at.x(), at.y(), v->at(0), v->at(1)));
    }
}

QStringList Turlform::optLinier() const
{
    const QRect r = WindowGeometry::frame(this);
    return WindowGeometry::integerLines({r.width(), r.height()});
}

bool Turlform::gemOpt(QString *error)
{
    return TextFile::write(optfilnavn, optLinier(), error);
}

bool Turlform::event(QEvent *event)
{
    // Each activation takes over the shared hint handler, so hints appear in this window's status
    // bar.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void Turlform::FormActivate()
{
    Hints::setHandler(this, [this](const QString &hint) { Info(hint); });
}

void Turlform::Info(const QString &hint)
{
    // Only the part after the first '|' is shown: "short|long" shows "long"; a hint without '|' is
    // shown whole.
    const qsizetype bar = hint.indexOf(u'|');
    infoBar->showMessage(bar >= 0 ? hint.mid(bar + 1) : hint);
}

void Turlform::closeEvent(QCloseEvent *event)
{
    QString error;
    // A failed save is reported but does not stop the close.
    if (!gemOpt(&error))
        ShowMessage(error);
    QWidget::closeEvent(event);
}

void Turlform::listChanged()
{
    ArensDobbeltUpdate();
    AsletAlleUpdate();
    // Checked because this also runs from the constructor and on every model change.
    if (infoform)
        infoform->UpdateActions();
}

void Turlform::ArensDobbeltUpdate()
{
    // A duplicate needs at least two entries.
    ArensDobbelt->setEnabled(urlListe->count() > 1);
}

void Turlform::AsletAlleUpdate()
{
    AsletAlle->setEnabled(urlListe->count() > 0);
}

void Turlform::urlListeDblClick()
{
    const int row = urlListe->currentRow();
    // A current row can exist without a selection; only a selected current item is opened.
    if (row < 0 || !urlListe->currentItem()->isSelected())
        return;
    infoform->urlIndex = row;
    infoform->GaaTilUrlIndex();
}

void Turlform::ArensDobbeltExecute()
{
    const int index = infoform->urlIndex;
    // The current entry's text is kept so it can be found again after the rebuild; an out-of-range
    // index gives an empty text.
    const QString current = index >= 0 && index < urlListe->count() ? urlListe->item(index)->text() : QString();

    QStringList kept;
    int removed = 0;
    for (int i = 0; i < urlListe->count(); ++i) {
        const QString entry = urlListe->item(i)->text();
        // The first spelling is kept: "A", "a", "B" becomes "A", "B" with removed 1.
        if (kept.contains(entry, Qt::CaseInsensitive))
            ++removed;
        else
            kept.append(entry);
    }
    urlListe->clear();
    urlListe->addItems(kept);

    infoform->urlIndex = -1;
    // The first surviving case-insensitive match becomes current, so a current later duplicate
    // moves to its earlier copy.
    for (int i = 0; i < kept.size(); ++i) {
        if (kept.at(i).compare(current, Qt::CaseInsensitive) == 0) {
            infoform->urlIndex = i;
            break;
        }
    }
    // An empty list has no current entry; a list always has one.
    if (infoform->urlIndex < 0 && !kept.isEmpty())
        infoform->urlIndex = 0;
    if (infoform->urlIndex >= 0)
        urlListe->setCurrentRow(infoform->urlIndex);

    if (removed == 0)
        infoBar->showMessage(QStringLiteral("Der var ingen dobbeltgængere"));
    else if (removed == 1)
        infoBar->showMessage(QStringLiteral("Der blev slettet 1 dobbeltgænger"));
    else
        infoBar->showMessage(QStringLiteral("Der blev slettet %1 dobbeltgængere").arg(removed));
    // Called again because the model signals during the rebuild fired before urlIndex was set.
    infoform->UpdateActions();
}

void Turlform::AsletAlleExecute()
{
    urlListe->clear();
    infoform->urlIndex = -1;
    infoform->UpdateActions();
}
