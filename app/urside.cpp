/*
 * Drives the clock page of the properties window and the design files behind it. Each of the eight
 * colour rows pairs an edit and a selector with a getter and setter of the clock, and each of the
 * seven dimension rows pairs an edit and an up-down the same way, so the code works by row index
 * in UrFarver and UrDimensioner order. A colour reaches the clock as soon as its edit or selector
 * changes; dimensions reach it only through setNyeDimensioner. showColors writes the clock's
 * colours into the rows under the colorVises flag, so that they are not written back. Designs come
 * from a file through hentUrDesign or from the predefined list through preDef, and are saved from
 * the page's controls and the main window.
 */
#include "urside.h"

#include "Spm.h"
#include "gemhentformUnit.h"
#include "main.h"
#include "ui_egenskabsformUnit.h"

#include "controls/Cirkel.h"
#include "platform/actionlink.h"
#include "platform/colorselector.h"
#include "platform/fonts.h"
#include "platform/listrows.h"
#include "platform/messages.h"
#include "platform/windowgeometry.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {

// The tools of a colour selector: the colour last chosen, sixteen colours,
// and for the background, frame, middle ring and dial five more, the
// button face ("Gennemsigtig") last.
QList<TSelectorItem> vaerktoejer(bool alle)
{
    const struct
    {
        TColor farve;
        const char *hint;
    } farver[] = {
        {clBlack, "Sort"},          {clGray, "Grå"},          {clMaroon, "Kastanje"},     {clOlive, "Oliven"},
        {clGreen, "Grøn"},          {clTeal, "Turkis"},       {clNavy, "Mørk blå"},       {clPurple, "Mørk lilla"},
        {clWhite, "Hvid"},          {clSilver, "Sølv grå"},   {clRed, "Rød"},             {clYellow, "Gul"},
        {clLime, "Lime"},           {clAqua, "Cyan"},         {clBlue, "Blå"},            {clFuchsia, "Magenta"},
        {clMoneyGreen, "Pengegrøn"}, {clSkyBlue, "Himmelblå"}, {clCream, "Flødefarvet"}, {clMedGray, "Mellemgrå"},
        {clBtnFace, "Gennemsigtig"},
    };
    // Tool 0 is the last-chosen slot; farveEdit, farveBox and showColors rewrite its colour, so
    // clBlack is only its start.
    QList<TSelectorItem> tools{{clBlack, QStringLiteral("Sidst valgte farve"), QStringLiteral("Valgt farve")}};
    for (const auto &f : farver) {
        // Without alle the list stops at 17 tools, slot 0 and the first sixteen colours; with it
        // all 21 colours follow, 22 tools, button face last.
        if (!alle && tools.size() == 17)
            break;
        tools.append({f.farve, QString::fromUtf8(f.hint), QString()});
    }
    return tools;
}

// Only these message texts; the blanks belong to them.
const QString manglerNavn = QStringLiteral("Der mangler et filnavn.");
const QString ikkeFundet = QStringLiteral("Filen blev ikke fundet.");
const QString mislykkedes = QStringLiteral(" Handlingen lykkedes ikke.");

} // namespace

// The row order must match UrFarver and UrDimensioner, because setFarver, setDimensioner and
// aktueltDesign pair row n with element n of those arrays.
TUrSide::TUrSide(Ui::Tegenskabsform *ui, QObject *parent)
    : QObject(parent), m_ui(ui),
      m_farver{{
          {ui->farveEdit1, ui->farveBoks1, &TUr::ColorBaggrund, &TUr::SetColorBaggrund},
          {ui->farveEdit2, ui->farveBoks2, &TUr::ColorYdre, &TUr::SetColorYdre},
          {ui->farveEdit3, ui->farveBoks3, &TUr::ColorIndre, &TUr::SetColorIndre},
          {ui->farveEdit4, ui->farveBoks4, &TUr::ColorSkive, &TUr::SetColorSkive},
          {ui->farveEdit5, ui->farveBoks5, &TUr::ColorTegn, &TUr::SetColorTegn},
          {ui->farveEdit6, ui->farveBoks6, &TUr::ColorViserT, &TUr::SetColorViserT},
          {ui->farveEdit7, ui->farveBoks7, &TUr::ColorViserM, &TUr::SetColorViserM},
          {ui->farveEdit8, ui->farveBoks8, &TUr::ColorViserS, &TUr::SetColorViserS},
      }},
      m_dimensioner{{
          {ui->dEdit1, ui->dUpDown1, &TUr::Mellemrum, &TUr::SetMellemrum},
          {ui->dEdit2, ui->dUpDown2, &TUr::UrAfstand, &TUr::SetUrAfstand},
          {ui->dEdit3, ui->dUpDown3, &TUr::TegnBredde, &TUr::SetTegnBredde},
          {ui->dEdit4, ui->dUpDown4, &TUr::TegnTykkelse, &TUr::SetTegnTykkelse},
          {ui->dEdit5, ui->dUpDown5, &TUr::ViserTime, &TUr::SetViserTime},
          {ui->dEdit6, ui->dUpDown6, &TUr::ViserMin, &TUr::SetViserMin},
          {ui->dEdit7, ui->dUpDown7, &TUr::ViserSek, &TUr::SetViserSek},
      }}
{
    for (int n = 0; n < int(m_farver.size()); ++n) {
        const FarveRaekke &r = m_farver[n];
        // Only rows 0 to 3, background, frame, middle ring and dial, get the full tool list.
        r.boks->SetTools(vaerktoejer(n < 4));
        // n is captured by value, so each edit and selector reports its own row.
        connect(r.edit, &QLineEdit::textChanged, this, [this, n] { farveEditChange(n); });
        connect(r.boks, &TColorSelector::Select, this, [this, n](TColorSelector *, int index) {
            farveBoksSelect(n, index);
        });
    }
    // Digits only, and the empty text too, so a dimension edit can be emptied while typing.
    const QRegularExpression cifre(QStringLiteral("[0-9]*"));
    for (const DimensionsRaekke &r : m_dimensioner) {
        r.edit->setValidator(new QRegularExpressionValidator(cifre, r.edit));
        r.upDown->SetAssociate(r.edit);
        // Every change of a dimension reads the background colour afresh.
        connect(r.edit, &QLineEdit::textChanged, this, [this] { farveEditChange(0); });
    }
    connect(ui->dimensionKnap, &QPushButton::clicked, this, &TUrSide::dimensionKnapClick);
    connect(ui->gemSomKnap, &QPushButton::clicked, this, &TUrSide::gemSomKnapClick);
    connect(ui->hentKnap, &QPushButton::clicked, this, &TUrSide::hentKnapClick);
    connect(ui->gemKnap, &QPushButton::clicked, this, &TUrSide::gemKnapClick);
    connect(ui->sletKnap, &QPushButton::clicked, this, &TUrSide::sletKnapClick);

    ui->ListBox->setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 13));
    ui->ListBox->setUniformItemSizes(true);
    ui->ListBox->setItemDelegate(new TListRows(ui->ListBox));
    connect(ui->ListBox, &TListBox::DblClick, this, &TUrSide::ListBoxDblClick);
    ui->ListBox->installEventFilter(this);

    ActionLink::bind(ui->standardFarverKnap, mainform->aStandardFarver);
    ActionLink::bind(ui->standardDimKnap, mainform->aStandardDim);
    ActionLink::bind(ui->rundtUrCheck, mainform->aRundtUr);
    ActionLink::bind(ui->urFormKnap, mainform->aForm);
    ActionLink::bind(ui->urTypeKnap, mainform->aUr);
    ActionLink::bind(ui->urLukKnap, mainform->aLuk);
}

TColor TUrSide::farveEdit(QLineEdit *edit, TColorSelector *selector)
{
    // The edit takes upper case only; a text it changes comes back here
    // once more and cleans to itself.
    const QString renset = Farvetekst::Get16Tal(edit->text()).toUpper();
    if (renset != edit->text())
        edit->setText(renset);
    // The cursor goes to the end whether or not the text was rewritten.
    edit->setCursorPosition(edit->text().size());
    const TColor farve = Farvetekst::farve(edit->text());
    // An unfinished text such as "#12" gives clNone and leaves the selector as it was.
    if (farve != clNone) {
        selector->SetToolColor(0, farve);
        selector->SetSelectedColor(farve);
    }
    return farve;
}

TColor TUrSide::farveBox(QLineEdit *edit, TColorSelector *selector, int index)
{
    // An index outside the tool list changes nothing.
    if (index < 0 || index >= selector->Tools().size())
        return clNone;
    const TColor farve = selector->Tools().at(index).BackGroundColor;
    selector->SetToolColor(0, farve);
    // When the text differs, this setText comes back through textChanged to farveEditChange; when
    // it is the same no signal comes, which is why farveBoksSelect also sets the clock's colour
    // itself.
    edit->setText(Farvetekst::GetColor(farve));
    return farve;
}

void TUrSide::farveEditChange(int n)
{
    // While showColors fills the edits from the clock, their textChanged signals end here instead
    // of setting the same colours back.
    if (colorVises)
        return;
    const FarveRaekke &r = m_farver.at(n);
    const TColor farve = farveEdit(r.edit, r.boks);
    if (farve != clNone)
        (mainform->Ur->*r.setFarve)(farve);
}

void TUrSide::farveBoksSelect(int n, int index)
{
    const FarveRaekke &r = m_farver.at(n);
    const TColor farve = farveBox(r.edit, r.boks, index);
    if (farve != clNone)
        (mainform->Ur->*r.setFarve)(farve);
}

void TUrSide::showColors()
{
    colorVises = true;
    for (const FarveRaekke &r : m_farver) {
        // Each colour comes from the clock through the row's getter and goes into the selector's
        // slot 0, its selection and the edit as "#" text.
        const TColor farve = (mainform->Ur->*r.farve)();
        r.boks->SetToolColor(0, farve);
        r.boks->SetSelectedColor(farve);
        r.edit->setText(Farvetekst::GetColor(farve));
    }
    colorVises = false;
}

void TUrSide::showDimensioner()
{
    // The up-downs take the clock's current values; nothing is applied back.
    for (const DimensionsRaekke &r : m_dimensioner)
        r.upDown->SetPosition((mainform->Ur->*r.dimension)());
}

void TUrSide::setNyeDimensioner()
{
    // Each up-down's position goes to the clock through the row's setter; opdaterMindste follows
    // once, after all seven.
    for (const DimensionsRaekke &r : m_dimensioner)
        (mainform->Ur->*r.setDimension)(r.upDown->Position());
    mainform->opdaterMindste();
}

void TUrSide::dimensionKnapClick()
{
    setNyeDimensioner();
}

void TUrSide::setFarver(const UrFarver &farver)
{
    for (int n = 0; n < int(m_farver.size()); ++n) {
        QLineEdit *edit = m_farver[n].edit;
        // An unchanged text emits no textChanged, so that row is pushed to the clock directly;
        // either way every colour is set, also when the same design is applied again.
        if (edit->text() != farver[n])
            edit->setText(farver[n]);
        else
            farveEditChange(n);
    }
}

void TUrSide::setDimensioner(const UrDimensioner &dimensioner)
{
    // All positions are set before any is applied; setNyeDimensioner then applies the seven
    // together.
    for (int n = 0; n < int(m_dimensioner.size()); ++n)
        m_dimensioner[n].upDown->SetPosition(dimensioner[n]);
    setNyeDimensioner();
}

void TUrSide::loadUrDesigns()
{
    m_ui->ListBox->clear();
    // Row i of the list is design i, the index ListBoxDblClick hands to preDef.
    for (const PraedefineretDesign &d : praedefineredeDesigns())
        m_ui->ListBox->addItem(QString::fromUtf8(d.navn));
}

void TUrSide::preDef(int n)
{
    Tmainform *m = mainform;
    // A hidden clock first gets the type that hentUrDesign gives an analog design.
    if (m->Ur->isHidden())
        m->setUrtype(false);
    const auto &designs = praedefineredeDesigns();
    // An index outside the list applies no design, but the height and type below still follow.
    if (n >= 0 && n < int(designs.size())) {
        const PraedefineretDesign &d = designs[n];
        setEgenskaber(d.farver, d.dimensioner);
        // setEgenskaber has just made the window 200 wide: Bredere makes it 300, and Hoejere
        // triples the height, so 200 becomes 600. Only Rund leaves rundtUr on.
        switch (d.facon) {
        case UrFacon::Bredere:
            m->resize(m->width() + m->width() / 2, m->height());
            break;
        case UrFacon::Hoejere:
            m->resize(m->width(), m->height() * 3);
            break;
        case UrFacon::Rund:
            m->rundtUr = true;
            break;
        }
    }
    // Taken after the shape change, so it is the design's height.
    m->oldHeight = m->height();
    m->setUrtype(false);
    m->opdaterHandlinger();
}

void TUrSide::setEgenskaber(const UrFarver &farver, const UrDimensioner &dimensioner)
{
    // Dimensions go first, then the colours.
    setDimensioner(dimensioner);
    setFarver(farver);
    Tmainform *m = mainform;
    // rundtUr is on only across the width change to 200 and the switch to see-through, and ends
    // off; preDef turns it on again for a Rund design.
    m->rundtUr = true;
    m->resize(200, m->height());
    m->SetTransparent(true);
    m->rundtUr = false;
}

UrDesign TUrSide::aktueltDesign() const
{
    // The values come from the page's controls, not the clock: an up-down moved but not yet
    // applied is saved as moved, and each colour text as its edit holds it.
    UrDesign d;
    for (int n = 0; n < int(m_dimensioner.size()); ++n)
        d.dimensioner[n] = m_dimensioner[n].upDown->Position();
    for (int n = 0; n < int(m_farver.size()); ++n)
        d.farver[n] = m_farver[n].edit->text();
    // The whole window, frame included, as the file keeps it.
    const QRect ramme = WindowGeometry::frame(mainform);
    d.Left = ramme.left();
    d.Top = ramme.top();
    d.Width = ramme.width();
    d.Height = ramme.height();
    d.gennemsigtig = mainform->Gennemsigtig();
    d.rundt = mainform->rundtUr;
    d.analog = !mainform->Ur->isHidden();
    d.oldHeight = mainform->oldHeight;
    return d;
}

bool TUrSide::gemUrDesign(const QString &filnavn)
{
    // Only success or failure reaches the caller; no error text is asked for.
    return aktueltDesign().gem(filnavn);
}

bool TUrSide::hentUrDesign(const QString &filnavn)
{
    const auto d = UrDesign::hent(filnavn);
    // An unreadable or malformed file leaves everything as it was.
    if (!d)
        return false;
    Tmainform *m = mainform;
    setFarver(d->farver);
    setDimensioner(d->dimensioner);
    m->rundtUr = d->rundt;
    // The frame comes or goes first, so that the file's whole window is
    // measured in the frame the window will have.
    m->SetTransparent(d->gennemsigtig);
    // The place, brought onto today's screens, and the width; the height
    // is the one the clock type and the round rule below give. The frame
    // may still be a guess (a window manager tells it only after the window
    // shows): its news then mend the place and the width, never that height.
    // A round clock is square within the screen from the start.
    QRect ramme = WindowGeometry::onScreen(WindowGeometry::fromFile(d->Left, d->Top, d->Width, d->Height),
                                           WindowGeometry::availableAreas(), !d->gennemsigtig);
    // Only a round analog clock is squared; a digital bar keeps the file's shape.
    if (d->rundt && d->analog)
        ramme = WindowGeometry::square(ramme, WindowGeometry::frameMargins(m), WindowGeometry::availableAreas(),
                                       !d->gennemsigtig);
    // The client size is the whole size less the frame margins, at least 1 by 1.
    m->resize(ramme.size().shrunkBy(WindowGeometry::frameMargins(m)).expandedTo(QSize(1, 1)));
    // The width as set with the guessed margins; the callback acts only while the window still has
    // it.
    const int gaettetBredde = m->width();
    WindowGeometry::setPosition(m, ramme.topLeft(), [m, gaettetBredde, helBredde = ramme.width()] {
        if (m->width() != gaettetBredde)
            return; // sized anew since
        const QMargins rand = WindowGeometry::frameMargins(m);
        // The whole width less the real side margins: 300 with margins of 8 and 8 gives 284, never
        // below 1.
        const int bredde = qMax(1, helBredde - rand.left() - rand.right());
        if (bredde != m->width()) {
            m->resize(bredde, m->height());
            if (m->rundtUr && !m->Ur->isHidden())
                m->goerKvadratisk();
        }
    });
    // Hidden before the switch, so that the remembered height stays.
    m->Ur->setHidden(!d->analog);
    // No remembered height beyond the screen's.
    const QMargins rand = WindowGeometry::frameMargins(m);
    // An unbounded height brought onto the screen gives the screen's height below the window's
    // top; less the top and bottom margins it is the tallest client height.
    const int hoejest = WindowGeometry::onScreen(QRect(ramme.left(), ramme.top(), ramme.width(), QWIDGETSIZE_MAX),
                                                 WindowGeometry::availableAreas(), !d->gennemsigtig)
                            .height()
                        - rand.top() - rand.bottom();
    // A stored 5000 on a screen that allows 1040 becomes 1040; 0 or less becomes 1.
    m->oldHeight = qBound(1, d->oldHeight, qMax(1, hoejest));
    m->setUrtype(!d->analog);
    m->SetTransparent(d->gennemsigtig);
    m->opdaterHandlinger();
    return true;
}

void TUrSide::gemSomKnapClick()
{
    // The shared file form takes aktion 0 here and 1 in hentKnapClick.
    gemhentform->aktion = 0;
    // A cancelled form ends the save without a message.
    if (gemhentform->exec() != mrOk)
        return;
    const QString filnavn = gemhentform->filnavn;
    if (filnavn.isEmpty()) {
        ShowMessage(manglerNavn);
        return;
    }
    // An existing file is overwritten only when the question form is answered with OK.
    if (QFileInfo::exists(filnavn)) {
        spmForm->setSpm(filnavn, 0);
        if (spmForm->ShowModal() != mrOk)
            return;
    }
    if (!gemUrDesign(filnavn))
        ShowMessage(mislykkedes);
}

void TUrSide::hentKnapClick()
{
    gemhentform->aktion = 1;
    if (gemhentform->exec() != mrOk)
        return;
    const QString filnavn = gemhentform->filnavn;
    // Only an existing file is loaded; one that holds no design changes nothing.
    if (filnavn.isEmpty())
        ShowMessage(manglerNavn);
    else if (QFileInfo::exists(filnavn))
        hentUrDesign(filnavn);
    else
        ShowMessage(ikkeFundet);
}

void TUrSide::gemKnapClick()
{
    // The design goes to filnavnLook, the file the message names as the design of the next start.
    if (gemUrDesign(mainform->filnavnLook))
        ShowMessage(QStringLiteral(" Programmet starter op med aktuelle ur-design, \r"
                                   " næste gang programmet starter op. "));
    else
        ShowMessage(mislykkedes);
}

void TUrSide::sletKnapClick()
{
    const QString filnavn = mainform->filnavnLook;
    // A missing file and a failed removal each get their own message.
    if (!QFileInfo::exists(filnavn))
        ShowMessage(ikkeFundet);
    else if (QFile::remove(filnavn))
        ShowMessage(QStringLiteral("Filen blev slettet."));
    else
        ShowMessage(mislykkedes);
}

void TUrSide::ListBoxDblClick()
{
    const int i = m_ui->ListBox->currentRow();
    // currentRow is -1 on an empty list, and a current row need not be selected; only a selected
    // row applies a design.
    if (i >= 0 && m_ui->ListBox->item(i)->isSelected())
        preDef(i);
}

bool TUrSide::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->ListBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter in the list act like a double click and are consumed, so they go no
        // further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListBoxDblClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
