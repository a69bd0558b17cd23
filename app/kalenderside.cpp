/*
 * Keeps the properties window's "Kalender" page working through the form's widgets, held in f. The
 * calendar's date gives the date folder path Mappe, and Mappe gives the document list.
 * loadRtfFiler always ends in loadTekst, which tells the viewer (tekstform) how many documents
 * there are and which one to show. The editor kTekst saves rich text into Mappe, and opens a
 * listed document on a double click or Return. The "Gem" action follows the modified flag of the
 * editor's current document, so every path that swaps or clears that document calls foelgDokument
 * and then resets the flag.
 */
#include "kalenderside.h"

#include "egenskabsformUnit.h"
#include "main.h"
#include "Spm.h"
#include "tekstformUnit.h"

#include "controls/AlmenX.h"
#include "platform/actionlink.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/fonts.h"
#include "platform/listings.h"
#include "platform/listrows.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/richedit.h"
#include "platform/richtext.h"
#include "platform/styles.h"
#include "platform/trash.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QTextDocument>
#include <QValidator>

namespace {

// An edit of digits only: whatever is typed or pasted keeps its digits
// ("1a" gives "1").
class TCifre : public QValidator
{
public:
    using QValidator::QValidator;
    // Keeps only ASCII digits, so digits from other scripts go too. The cursor moves to the number
    // of digits that stood before it: "1a2" with pos 2 gives "12" and pos 1. The result is always
    // Acceptable, because the input has already been cleaned.
    State validate(QString &input, int &pos) const override
    {
        QString digits;
        int newPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (input.at(i).isDigit() && input.at(i).unicode() < 128) {
                digits += input.at(i);
                if (i < pos)
                    ++newPos;
            }
        }
        input = digits;
        pos = newPos;
        return Acceptable;
    }
};

// What can be typed into the name edit, and what the name buttons make.
constexpr int navnLaengde = 36;

const QString datoFormat = QStringLiteral("dd-MM-yyyy");
const QString mangletMappe = QStringLiteral(" Der mangler et mappenavn. \r Vælg dato i kalenderen. ");
const QString mangletNavn = QStringLiteral(" Der mangler et filnavn. \r Indfør filnavn uden efternavn. ");

} // namespace

// The form is both the parent and f, so this page lives exactly as long as the window whose
// widgets it uses.
TKalenderside::TKalenderside(Tegenskabsform *form) : QObject(form), f(form)
{
    for (QLineEdit *edit : {f->dayEdit, f->monthEdit, f->yearEdit})
        edit->setValidator(new TCifre(edit));

    connect(f->kalender, &TCalendar::Change, this, &TKalenderside::kalenderChange);
    connect(f->kalender, &TCalendar::Click, this, &TKalenderside::kalenderClick);
    connect(f->mPrev, &QToolButton::clicked, this, &TKalenderside::mPrevClick);
    connect(f->mNext, &QToolButton::clicked, this, &TKalenderside::mNextClick);
    connect(f->yPrev, &QToolButton::clicked, this, &TKalenderside::yPrevClick);
    connect(f->yNext, &QToolButton::clicked, this, &TKalenderside::yNextClick);
    connect(f->datoLabel, &QToolButton::clicked, this, &TKalenderside::datoLabelClick);
    connect(f->opdaterKnap, &QToolButton::clicked, this, &TKalenderside::opdaterKnapClick);
    connect(f->NyMappeKnap, &QToolButton::clicked, this, &TKalenderside::NyMappeKnapClick);
    f->NyMappeKnap->setEnabled(false);

    // The document list draws its own rows, with a sky-blue square.
    f->dokuBox->setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 13));
    f->dokuBox->setUniformItemSizes(true);
    // setUniformItemSizes lets the list measure one row for all of them, which suits a delegate
    // that draws every row alike.
    f->dokuBox->setItemDelegate(new TListRows(f->dokuBox, clSkyBlue));
    connect(f->dokuBox, &TListBox::DblClick, this, &TKalenderside::dokuBoxDblClick);
    // Return and Enter in the list open the chosen document; see eventFilter.
    f->dokuBox->installEventFilter(this);

    f->kTekst->setFont(Fonts::pixelFont(QStringLiteral("Courier New"), 13));
    connect(f->kTekst, &QTextEdit::textChanged, this, &TKalenderside::kTekstChange);
    // A document saved here is shown here and in the document viewer.
    f->kTekst->setGates({RichText::Gate{}, RichText::Gate{.prepare = Ttekstform::indryk}});

    connect(f->kDagbogKnap, &QToolButton::clicked, this, &TKalenderside::kDagbogKnapClick);
    connect(f->kDatoKnap, &QToolButton::clicked, this, &TKalenderside::kDatoKnapClick);
    connect(f->kDagbogDatoKnap, &QToolButton::clicked, this, &TKalenderside::kDagbogDatoKnapClick);
    // The name of an opened document stays whole, however long; typing
    // adds nothing to it.
    connect(f->kEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { f->kEdit->setMaxLength(qMax(navnLaengde, int(text.size()))); });

    // Both actions must exist before foelgDokument and the row connection below, which use aGemRtf
    // and aSletRtf.
    aGemRtf = new QAction(QStringLiteral("Gem"), f);
    aGemRtf->setObjectName(QStringLiteral("aGemRtf"));
    aGemRtf->setStatusTip(QStringLiteral("Gem dokumentet"));
    aGemRtf->setIcon(Styles::standardPicture(QStyle::SP_DialogSaveButton));
    aSletRtf = new QAction(QStringLiteral("Slet"), f);
    aSletRtf->setObjectName(QStringLiteral("aSletRtf"));
    aSletRtf->setStatusTip(QStringLiteral("Slet det i listen valgte dokument"));
    aSletRtf->setIcon(Styles::standardPicture(QStyle::SP_TrashIcon));
    connect(aGemRtf, &QAction::triggered, this, &TKalenderside::aGemRtfExecute);
    connect(aSletRtf, &QAction::triggered, this, &TKalenderside::aSletRtfExecute);
    ActionLink::bind(f->GemKnapK, aGemRtf);
    ActionLink::bind(f->sletRtfKnap, aSletRtf);
    // "Gem" while the text has unsaved changes, "Slet" while a document is chosen.
    aGemRtf->setEnabled(false);
    aSletRtf->setEnabled(false);
    foelgDokument();
    // Clearing or refilling the list makes the row -1, which turns "Slet" off again.
    connect(f->dokuBox, &QListWidget::currentRowChanged, aSletRtf, [this](int row) { aSletRtf->setEnabled(row >= 0); });

    f->visKnap->setIcon(Styles::standardPicture(QStyle::SP_FileDialogContentsView));
    f->NyKnapK->setIcon(Styles::standardPicture(QStyle::SP_FileIcon));
    connect(f->NyKnapK, &QToolButton::clicked, this, &TKalenderside::NyKnapKClick);
    connect(f->visKnap, &QToolButton::clicked, this, &TKalenderside::visKnapClick);

    visDato();
}

// --- The date and its folder ---

QString TKalenderside::makeMonth(int month) const
{
    // The month in two digits, a blank, then the text GetMaaned returns for that month: 3 gives
    // "03 " followed by that text.
    return twoDigits(month) + u' ' + f->Pf->GetMaaned(month);
}

QString TKalenderside::makeDay(int day) const
{
    // The weekday comes from the calendar's date, not from day, so the result fits only the
    // calendar's own day, which is how setMappe calls it.
    return twoDigits(day) + u' ' + f->Pf->GetDag(f->kalender->CalendarDate().dayOfWeek());
}

QString TKalenderside::datoTekst() const
{
    return f->kalender->CalendarDate().toString(datoFormat);
}

void TKalenderside::setMappe(bool sHint)
{
    // The year is written without padding, so the path is <calendar folder>/<year>/<MM month>/<dd
    // weekday>.
    Mappe = mainform->brugerKalenderMappe + u'/' + QString::number(f->kalender->Year());
    Mappe += u'/' + makeMonth(f->kalender->Month());
    Mappe += u'/' + makeDay(f->kalender->Day());
    // Without a folder the list is emptied and loadTekst still runs, so the viewer learns of zero
    // documents.
    if (QFileInfo(Mappe).isDir()) {
        loadRtfFiler();
        f->NyMappeKnap->setEnabled(false);
    } else {
        f->NyMappeKnap->setEnabled(true);
        f->dokuBox->clear();
        loadTekst();
    }
    if (sHint)
        f->HintInfoShow(Mappe);
}

void TKalenderside::visDato()
{
    f->dayEdit->setText(QString::number(f->kalender->Day()));
    f->monthEdit->setText(QString::number(f->kalender->Month()));
    f->yearEdit->setText(QString::number(f->kalender->Year()));
}

void TKalenderside::visIdag()
{
    const QDate idag = Clock::today();
    f->datoLabel->setText(QStringLiteral("I dag: ") + idag.toString(datoFormat));
    f->kalender->SetCalendarDate(idag);
    visDato();
}

void TKalenderside::kalenderChange()
{
    setMappe(true);
    visDato();
}

void TKalenderside::kalenderClick()
{
    setMappe(true);
}

void TKalenderside::mNextClick()
{
    f->kalender->NextMonth();
}

void TKalenderside::mPrevClick()
{
    f->kalender->PrevMonth();
}

void TKalenderside::yNextClick()
{
    f->kalender->NextYear();
}

void TKalenderside::yPrevClick()
{
    f->kalender->PrevYear();
}

void TKalenderside::datoLabelClick()
{
    f->kalender->SetCalendarDate(Clock::today());
}

// The three edits cleaned to their numbers, then day, month and year given
// to the calendar one by one. An element that would make no date with the
// others is left as it is; the edits end on the calendar's date.
void TKalenderside::opdaterKnapClick()
{
    const auto renset = [this](QLineEdit *edit) {
        // Text that gives no number becomes 0, and the edit then shows "0".
        const int n = f->Pf->EditInteger(edit->text()).value_or(0);
        edit->setText(QString::number(n));
        return n;
    };
    const int dag = renset(f->dayEdit);
    const int maaned = renset(f->monthEdit);
    const int aar = renset(f->yearEdit);
    f->kalender->SetDay(dag);
    f->kalender->SetMonth(maaned);
    f->kalender->SetYear(aar);
    // The edits are read back from the calendar, which may have kept an element it could not take.
    visDato();
}

void TKalenderside::NyMappeKnapClick()
{
    // On success only the button changes: a new folder is empty, so the list stays as it is.
    if (!DataFolder::ensureDir(Mappe)) {
        ShowMessage(QStringLiteral("Mappen kunne ikke oprettes:\r") + Mappe);
        return;
    }
    f->NyMappeKnap->setEnabled(false);
}

// --- The documents of the date ---

void TKalenderside::loadRtfFiler()
{
    f->dokuBox->clear();
    const QFileInfo folder(Mappe);
    // Only a folder that exists but cannot be read or entered is an error, and it hides the whole
    // properties window.
    if (folder.isDir() && !(folder.isReadable() && folder.isExecutable())) {
        ShowMessage(QStringLiteral("Der opstod en fejl under filindlæsningen."));
        f->hide();
    } else {
        for (const QString &file : Listing::files(Mappe, QStringLiteral("*.rtf"))) {
            // The list shows the name without its last extension ("a.b.rtf" shows "a.b"), while
            // the file name in UserRole lets dokumentSti rebuild the exact path.
            auto *item = new QListWidgetItem(QFileInfo(file).completeBaseName(), f->dokuBox);
            item->setData(Qt::UserRole, file);
        }
    }
    loadTekst();
}

void TKalenderside::loadTekst()
{
    const QString dato = datoTekst();
    const int antal = f->dokuBox->count();
    int loadIndex = -1;
    if (antal > 0) {
        // The first row is chosen whatever the start-up option names.
        f->dokuBox->setCurrentRow(0);
        QString navn;
        // Options 1 to 3 name a document, compared without regard to case. A name that is not
        // there, or option 0, leaves the first document.
        switch (f->opstartIndexBox->ItemIndex()) {
        case 0:
            navn = f->dokuBox->item(0)->text();
            break;
        case 1:
            navn = QStringLiteral("Information");
            break;
        case 2:
            navn = dato;
            break;
        case 3:
            navn = QStringLiteral("Dagbog");
            break;
        default:
            break;
        }
        loadIndex = 0;
        for (int i = 0; i < antal; ++i) {
            if (f->dokuBox->item(i)->text().compare(navn, Qt::CaseInsensitive) == 0) {
                loadIndex = i;
                break;
            }
        }
    }
    // loadIndex stays -1 only when the list is empty.
    tekstform->visDokumenter(dato, antal, loadIndex);
}

int TKalenderside::antalDokumenter() const
{
    return f->dokuBox->count();
}

QString TKalenderside::dokumentNavn(int index) const
{
    const QListWidgetItem *item = f->dokuBox->item(index);
    // An index outside the list has no item and gives an empty name.
    return item ? item->text() : QString();
}

QString TKalenderside::dokumentSti(int index) const
{
    const QListWidgetItem *item = f->dokuBox->item(index);
    return item ? Mappe + u'/' + item->data(Qt::UserRole).toString() : QString();
}

void TKalenderside::vaelgDokument(int index)
{
    f->dokuBox->setCurrentRow(index);
}

// A standard name, or the name so far with a blank and a standard name,
// as long as that stays within what can be typed; a name that cannot take
// it stays as it is.
void TKalenderside::tilfoejNavn(const QString &standard)
{
    const QString navn = f->kEdit->text();
    // For "Dagbog" after a typed date of ten characters, the new name is 17 characters and fits
    // within 36.
    const QString ny = navn.isEmpty() ? standard : navn + u' ' + standard;
    if (ny.size() <= navnLaengde)
        f->kEdit->setText(ny);
}

void TKalenderside::kDagbogKnapClick()
{
    tilfoejNavn(QStringLiteral("Dagbog"));
}

void TKalenderside::kDatoKnapClick()
{
    tilfoejNavn(datoTekst());
}

void TKalenderside::kDagbogDatoKnapClick()
{
    tilfoejNavn(QStringLiteral("Information"));
}

void TKalenderside::kTekstChange()
{
    // textChanged also fires when a document is loaded or cleared, so those paths set the flag
    // back to false afterwards.
    f->kTekst->document()->setModified(true);
}

bool TKalenderside::maaErstatte()
{
    if (!f->kTekst->document()->isModified())
        return true;
    // The text may be replaced only when the question ends with mrOk.
    spmForm->setSpm(QString(), 2);
    return spmForm->ShowModal() == mrOk;
}

void TKalenderside::aGemRtfExecute()
{
    if (Mappe.isEmpty()) {
        ShowMessage(mangletMappe);
        return;
    }
    if (!QFileInfo(Mappe).isDir()) {
        ShowMessage(mangletMappe + QStringLiteral("\rKlik: Opret mappe for valgte dato."));
        return;
    }
    if (f->kEdit->text().isEmpty()) {
        ShowMessage(mangletNavn);
        return;
    }
    if (f->kTekst->document()->toPlainText().isEmpty()) {
        ShowMessage(QStringLiteral(" Der mangler en tekst. "));
        return;
    }
    // The last part of the name, without an extension: it stays in the folder.
    QString navn = f->kEdit->text();
    // Cuts after the last '\', '/' and ':' in turn: "a/b\c:d.txt" becomes "d.txt", and then "d"
    // after the dot is cut. A name such as ".rtf" ends empty and is refused.
    for (const QChar skille : {u'\\', u'/', u':'})
        navn = navn.mid(navn.lastIndexOf(skille) + 1);
    if (const int punktum = navn.lastIndexOf(u'.'); punktum >= 0)
        navn.truncate(punktum);
    if (navn.isEmpty()) {
        ShowMessage(mangletNavn);
        return;
    }
    // A document of this name in another case is the same document.
    QString filnavn = navn + QStringLiteral(".rtf");
    // Reusing the existing spelling, such as "Dagbog.rtf" for a typed "dagbog", makes the
    // overwrite question below come up instead of a second file.
    for (const QString &fil : Listing::files(Mappe, QStringLiteral("*.rtf"))) {
        if (fil.compare(filnavn, Qt::CaseInsensitive) == 0) {
            filnavn = fil;
            break;
        }
    }
    Filnavn = Mappe + u'/' + filnavn;
    if (QFileInfo::exists(Filnavn)) {
        spmForm->setSpm(Filnavn, 1);
        if (spmForm->ShowModal() != mrOk)
            return;
    }
    QString error;
    // The editor's own gates go with the save, so the file gets the same preparation as the text
    // it shows.
    if (!RichText::save(f->kTekst->document(), Filnavn, &error, f->kTekst->gates())) {
        ShowMessage(error);
        return;
    }
    // The flag is cleared only after a successful write; a failed save keeps "Gem" enabled.
    loadRtfFiler();
    f->kTekst->document()->setModified(false);
}

void TKalenderside::dokuBoxDblClick()
{
    const int row = f->dokuBox->currentRow();
    // Nothing is asked when no row is chosen.
    if (row < 0 || !maaErstatte())
        return;
    Filnavn = dokumentSti(row);
    if (!QFileInfo::exists(Filnavn)) {
        ShowMessage(QStringLiteral("Filen blev ikke fundet."));
        return;
    }
    QString error;
    if (!RichEdit::load(f->kTekst, Filnavn, &error)) {
        ShowMessage(error);
        return;
    }
    // The load may give the editor a new document, so "Gem" is bound again before the flag is
    // reset.
    foelgDokument();
    const QString navn = dokumentNavn(row);
    // The length limit is raised before setText so that a long document name is not cut.
    f->kEdit->setMaxLength(qMax(navnLaengde, int(navn.size())));
    f->kEdit->setText(navn);
    f->kTekst->document()->setModified(false);
}

// "Gem" follows the modified flag of the editor's document, also of one
// the editor has been given since.
void TKalenderside::foelgDokument()
{
    QTextDocument *dokument = f->kTekst->document();
    // UniqueConnection keeps a repeated call for the same document from connecting twice.
    connect(dokument, &QTextDocument::modificationChanged, aGemRtf, &QAction::setEnabled, Qt::UniqueConnection);
    aGemRtf->setEnabled(dokument->isModified());
}

void TKalenderside::dokuBoxKeyPress(QChar key)
{
    // QChar(13) is the carriage return the event filter passes for Return and Enter.
    if (key == QChar(13))
        dokuBoxDblClick();
}

bool TKalenderside::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == f->dokuBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            dokuBoxKeyPress(QChar(13));
            // Returning true takes the key, so the list does not handle it as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TKalenderside::NyKnapKClick()
{
    if (!maaErstatte())
        return;
    f->kEdit->clear();
    // A new text in the editor's font, unformatted.
    RichEdit::clear(f->kTekst);
    foelgDokument();
    f->kTekst->document()->setModified(false);
    Filnavn.clear();
}

bool TKalenderside::sletFil(const QString &path, bool papirkurv)
{
    // papirkurv true moves the file to the desktop's trash; false removes it for good.
    return papirkurv ? Trash::moveFile(path) : QFile::remove(path);
}

// The selected document to the desktop's trash. Its entry leaves the list
// only when it went; the editor keeps what it shows, the viewer what it
// shows unless that was the document deleted. No entry stays chosen, so
// that a second "Slet" never takes the next document unasked.
void TKalenderside::aSletRtfExecute()
{
    const int row = f->dokuBox->currentRow();
    if (row < 0)
        return;
    const QString path = dokumentSti(row);
    if (!QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral(" Filen blev ikke fundet."));
        return;
    }
    if (!sletFil(path, true)) {
        ShowMessage(QStringLiteral("Filen kunne ikke slettes:\r") + path);
        return;
    }
    // The item is removed before the viewer is told, so the row the viewer gets is the index of
    // the deleted document.
    delete f->dokuBox->takeItem(row);
    tekstform->dokumentFjernet(row);
    // With no current item, the row becomes -1 and the connection in the constructor turns "Slet"
    // off.
    f->dokuBox->setCurrentItem(nullptr);
    f->dokuBox->clearSelection();
}

void TKalenderside::visKnapClick()
{
    // raise brings an already visible viewer to the front.
    tekstform->show();
    tekstform->raise();
}
