/*
 * Builds one window's shared text-formatting and clipboard actions, two popup menus and a tool
 * bar, and sends each action to whichever attached QTextEdit is the current target. The target
 * follows the application's focus. focusChanged picks the attached editor that holds focus, keeps
 * the old target while focus is in a menu or tool bar, and otherwise clears it. setTarget connects
 * the target's format and cursor signals to updateActions. updateActions enables the actions only
 * while a target exists and sets their ticks from the cursor's character format, list and
 * alignment.
 */
#include "richeditactions.h"

#include "platform/richtext.h"
#include "platform/styles.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each action starts disabled and belongs to the window, so its shortcut fires only while that
// window is active. updateActions enables it once an editor becomes the target.
QAction *makeAction(QWidget *window, const char *name, const QString &caption, const QString &hint,
                    const QKeySequence &shortcut = {}, bool checkable = false)
{
    auto *action = new QAction(caption, window);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(caption);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(checkable);
    action->setEnabled(false);
    window->addAction(action);
    return action;
}

// The tool bar's pictures, drawn here in the style's text colour: a letter
// in its style, the lines of an alignment, a clipboard.
QIcon letterIcon(const QString &letter, void (*style)(QFont &))
{
    // The letter is centred in a 16 x 16 square at 13 pixels, with the font's style applied before
    // drawing.
    return Styles::textPicture([letter, style](QPainter &p) {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(13);
        style(font);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    });
}

QIcon alignIcon(Qt::Alignment alignment)
{
    return Styles::textPicture([alignment](QPainter &p) {
        // Five lines lie 2 pixels apart from y 3 to 11, alternately 12 and 8 pixels wide. Right
        // alignment puts the 8-wide line at x 6 to 13 and the 12-wide one at 2 to 13, so both end
        // at 13. Centring puts them at 4 and 2, and left alignment starts both at x 2.
        for (int i = 0; i < 5; ++i) {
            const int w = i % 2 ? 8 : 12;
            const int x = alignment & Qt::AlignRight ? 14 - w : alignment & Qt::AlignHCenter ? (16 - w) / 2 : 2;
            p.drawLine(x, 3 + 2 * i, x + w - 1, 3 + 2 * i);
        }
    });
}

// A brown board with a white sheet on it, outlined in the text colour.
QIcon pasteIcon()
{
    return Styles::textPicture([](QPainter &p) {
        // The pen's colour is read before the brushes change, because fillRect uses no pen and the
        // clip at the top must still be in the text colour.
        const QColor ink = p.pen().color();
        p.setBrush(QColor(0xC0, 0x90, 0x50));
        p.drawRect(2, 2, 10, 12);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 9);
        p.fillRect(5, 1, 4, 3, ink);
    });
}

} // namespace

TRichEditActions::TRichEditActions(QWidget *window) : QObject(window), m_window(window)
{
    // The literals are read as UTF-8 so that the Danish letters in captions and hints survive.
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    aFed = makeAction(window, "aFed", s("Fed skrift"), s("Anvend fed skrift: Ctrl+B"), QKeySequence(s("Ctrl+B")), true);
    aKursiv = makeAction(window, "aKursiv", s("Kursiv"), s("Anvend skråskrift: Ctrl+I"), QKeySequence(s("Ctrl+I")), true);
    aUnderstreg = makeAction(window, "aUnderstreg", s("Understreg"), s("Anvend understregning: Ctrl+U"),
                             QKeySequence(s("Ctrl+U")), true);
    aOverstreg = makeAction(window, "aOverstreg", s("Overstregning"), s("Anvend overstregning"), {}, true);
    aPrik = makeAction(window, "aPrik", s("Indsæt prik"), s("Indsæt prik på aktuelle linie"), {}, true);
    aVenstrestil = makeAction(window, "aVenstrestil", s("Venstrestil tekst"), s("Venstrestil aktuelle tekst"), {}, true);
    aHoejrestil = makeAction(window, "aHoejrestil", s("Højrestil tekst"), s("Højrestil aktuelle tekst"), {}, true);
    aCentrer = makeAction(window, "aCentrer", s("Centrer tekst"), s("Centrer aktuelle tekst"), {}, true);
    aKlip = makeAction(window, "aKlip", s("Klip"), s("Klip til klipbord: Ctrl+X"), QKeySequence(s("Ctrl+X")));
    aKopier = makeAction(window, "aKopier", s("Kopier"), s("Kopier til klipbord: Ctrl+C"), QKeySequence(s("Ctrl+C")));
    aIndsaet = makeAction(window, "aIndsaet", s("Indsæt"), s("Indsæt fra klipbord: Ctrl+V"), QKeySequence(s("Ctrl+V")));
    aMarkerAlt = makeAction(window, "aMarkerAlt", s("Marker alt"), s("Vælg alt: Ctrl+A"), QKeySequence(s("Ctrl+A")));
    aAnnuller = makeAction(window, "aAnnuller", s("Annuller"), s("Annuller sidste aktion: Ctrl+Z"),
                           QKeySequence(s("Ctrl+Z")));
    aSlet = makeAction(window, "aSlet", s("Slet"), s("Slet markerede tekst: Del"), QKeySequence(QKeySequence::Delete));

    aFed->setIcon(letterIcon(s("F"), [](QFont &f) { f.setBold(true); }));
    aKursiv->setIcon(letterIcon(s("K"), [](QFont &f) { f.setItalic(true); }));
    aUnderstreg->setIcon(letterIcon(s("U"), [](QFont &f) { f.setUnderline(true); }));
    aOverstreg->setIcon(letterIcon(s("S"), [](QFont &f) { f.setStrikeOut(true); }));
    aVenstrestil->setIcon(alignIcon(Qt::AlignLeft));
    aHoejrestil->setIcon(alignIcon(Qt::AlignRight));
    aCentrer->setIcon(alignIcon(Qt::AlignHCenter));
    aIndsaet->setIcon(pasteIcon());

    // A QActionGroup is exclusive by default, so ticking one alignment unticks the other two.
    auto *placering = new QActionGroup(this);
    for (QAction *a : {aVenstrestil, aHoejrestil, aCentrer})
        placering->addAction(a);

    // Only the properties that set writes are merged into the current character format, so the
    // selection's other formatting is kept. Without a target nothing happens. The triggered flag
    // is the action's new checked state.
    const auto merge = [this](auto set) {
        if (!m_target)
            return;
        QTextCharFormat format;
        set(format);
        m_target->mergeCurrentCharFormat(format);
    };
    connect(aFed, &QAction::triggered, this,
            [merge](bool on) { merge([on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); }); });
    connect(aKursiv, &QAction::triggered, this,
            [merge](bool on) { merge([on](QTextCharFormat &f) { f.setFontItalic(on); }); });
    connect(aUnderstreg, &QAction::triggered, this,
            [merge](bool on) { merge([on](QTextCharFormat &f) { f.setFontUnderline(on); }); });
    connect(aOverstreg, &QAction::triggered, this,
            [merge](bool on) { merge([on](QTextCharFormat &f) { f.setFontStrikeOut(on); }); });
    connect(aPrik, &QAction::triggered, this, &TRichEditActions::toggleBullet);
    const auto align = [this](Qt::Alignment a) {
        if (m_target)
            m_target->setAlignment(a);
    };
    // AlignAbsolute keeps left and right from being mirrored in right-to-left text; centring needs
    // no such flag.
    connect(aVenstrestil, &QAction::triggered, this, [align] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(aHoejrestil, &QAction::triggered, this, [align] { align(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(aCentrer, &QAction::triggered, this, [align] { align(Qt::AlignHCenter); });
    connect(aKlip, &QAction::triggered, this, [this] { if (m_target) m_target->cut(); });
    connect(aKopier, &QAction::triggered, this, [this] { if (m_target) m_target->copy(); });
    connect(aIndsaet, &QAction::triggered, this, [this] { if (m_target) m_target->paste(); });
    connect(aMarkerAlt, &QAction::triggered, this, [this] { if (m_target) m_target->selectAll(); });
    connect(aAnnuller, &QAction::triggered, this, [this] { if (m_target) m_target->undo(); });
    // Only the selection is removed; without a selection the cursor removes nothing.
    connect(aSlet, &QAction::triggered, this, [this] {
        if (m_target)
            m_target->textCursor().removeSelectedText();
    });

    // PUkalendertekst is the full menu, with style and alignment submenus. fillToolBar hangs it on
    // the paste button.
    PUkalendertekst = new QMenu(window);
    PUkalendertekst->setObjectName(QStringLiteral("PUkalendertekst"));
    QMenu *stil = PUkalendertekst->addMenu(s("Stil"));
    stil->addActions({aFed, aKursiv, aUnderstreg, aOverstreg, aPrik});
    QMenu *placeringMenu = PUkalendertekst->addMenu(s("Placering"));
    placeringMenu->addActions({aVenstrestil, aHoejrestil, aCentrer});
    PUkalendertekst->addSeparator();
    PUkalendertekst->addAction(aAnnuller);
    PUkalendertekst->addSeparator();
    PUkalendertekst->addActions({aKlip, aKopier, aIndsaet});
    PUkalendertekst->addSeparator();
    PUkalendertekst->addActions({aMarkerAlt, aSlet});

    // PUskrivWin holds only undo and the clipboard entries, and attach opens it as each editor's
    // context menu.
    PUskrivWin = new QMenu(window);
    PUskrivWin->setObjectName(QStringLiteral("PUskrivWin"));
    PUskrivWin->addAction(aAnnuller);
    PUskrivWin->addSeparator();
    PUskrivWin->addActions({aKlip, aKopier, aIndsaet});
    PUskrivWin->addSeparator();
    PUskrivWin->addActions({aMarkerAlt, aSlet});

    // Every focus change in the application may move the target.
    connect(qApp, &QApplication::focusChanged, this, &TRichEditActions::focusChanged);
}

void TRichEditActions::attach(QTextEdit *editor)
{
    // m_editors is the list that focusChanged searches. The right-click makes this editor the
    // target before the menu opens, so the menu's actions act on the editor that was clicked.
    m_editors.append(editor);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint &pos) {
        setTarget(editor);
        PUskrivWin->popup(editor->mapToGlobal(pos));
    });
    // An editor that already has focus gets no focusChanged signal, so it becomes the target here.
    if (editor->hasFocus())
        setTarget(editor);
}

void TRichEditActions::fillToolBar(QToolBar *bar)
{
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The bar is no higher than a button: no margin around the buttons,
    // so that they keep their pictures' full size.
    bar->setStyleSheet(QStringLiteral("QToolBar { border: none; padding: 0px; margin: 0px; }"));
    bar->addActions({aFed, aKursiv, aUnderstreg});
    bar->addSeparator();
    bar->addActions({aVenstrestil, aHoejrestil, aCentrer});
    bar->addSeparator();
    bar->addAction(aIndsaet);
    // The paste button pastes when clicked and opens PUkalendertekst from its arrow.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(aIndsaet))) {
        button->setMenu(PUkalendertekst);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

// Focus that moves into a menu or a tool bar keeps the editor the target.
void TRichEditActions::focusChanged(QWidget *, QWidget *now)
{
    // When focus leaves the application (now is null), the target stays as it was.
    if (!now)
        return;
    // Focus on an attached editor or on any of its children, such as its viewport, makes that
    // editor the target.
    for (const auto &editor : std::as_const(m_editors)) {
        if (editor && (now == editor || editor->isAncestorOf(now))) {
            setTarget(editor);
            return;
        }
    }
    // The walk goes up the parents of the widget with focus: anywhere inside a menu or tool bar,
    // the current target is kept.
    for (QWidget *w = now; w; w = w->parentWidget())
        if (qobject_cast<QMenu *>(w) || qobject_cast<QToolBar *>(w))
            return;
    setTarget(nullptr);
}

void TRichEditActions::setTarget(QTextEdit *editor)
{
    // Choosing the same editor again makes no new connections, which would otherwise pile up.
    if (editor == m_target)
        return;
    // The old editor's connections are dropped, so its cursor moves no longer change the ticks.
    for (const auto &c : std::as_const(m_targetConnections))
        disconnect(c);
    m_targetConnections.clear();
    m_target = editor;
    if (editor) {
        m_targetConnections << connect(editor, &QTextEdit::currentCharFormatChanged, this,
                                       &TRichEditActions::updateActions)
                            << connect(editor, &QTextEdit::cursorPositionChanged, this,
                                       &TRichEditActions::updateActions);
    }
    updateActions();
}

void TRichEditActions::updateActions()
{
    // One test enables or disables all fourteen actions together.
    const bool on = m_target;
    for (QAction *a : {aFed, aKursiv, aUnderstreg, aOverstreg, aPrik, aVenstrestil, aHoejrestil, aCentrer, aKlip,
                       aKopier, aIndsaet, aMarkerAlt, aAnnuller, aSlet})
        a->setEnabled(on);
    if (!m_target)
        return;
    const QTextCharFormat format = m_target->currentCharFormat();
    // Any weight from Bold upwards counts as bold, so heavier weights tick it too.
    aFed->setChecked(format.fontWeight() >= QFont::Bold);
    aKursiv->setChecked(format.fontItalic());
    aUnderstreg->setChecked(format.fontUnderline());
    aOverstreg->setChecked(format.fontStrikeOut());
    aPrik->setChecked(m_target->textCursor().currentList() != nullptr);
    const Qt::Alignment a = m_target->alignment();
    aHoejrestil->setChecked(a & Qt::AlignRight);
    aCentrer->setChecked(a & Qt::AlignHCenter);
    // Left is ticked whenever neither the right nor the centre bit is set, so justified text shows
    // as left-aligned.
    aVenstrestil->setChecked(!(a & (Qt::AlignRight | Qt::AlignHCenter)));
}

void TRichEditActions::toggleBullet(bool on)
{
    if (!m_target)
        return;
    QTextCursor cursor = m_target->textCursor();
    if (on) {
        // A paragraph already in a list gets nothing new.
        if (!cursor.currentList()) {
            // A paragraph with an indent of its own, or one that had a
            // bullet from its file, keeps its text where it is and gets the
            // bullet in front of it; only one at the page's edge is moved
            // in by the list's indent. So off and on again gives back the
            // paragraph as it was.
            const QTextBlockFormat block = m_target->document()->findBlock(cursor.selectionStart()).blockFormat();
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            // An indent of 0 leaves the list's bullet in front of the paragraph's own margin
            // instead of moving the text further in.
            if (block.leftMargin() > 0 || block.hasProperty(RichText::BulletFirstIndentProperty))
                list.setIndent(0);
            cursor.createList(list);
        }
    } else if (cursor.currentList()) {
        // Each chosen paragraph leaves its list and the list's indent, and
        // keeps its own margins.
        QTextDocument *document = m_target->document();
        // The loop stops at the paragraph holding the selection's end, even if more paragraphs of
        // the same list follow.
        const QTextBlock last = document->findBlock(cursor.selectionEnd());
        // One edit block lets a single undo bring back every paragraph's bullet.
        cursor.beginEditBlock();
        for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            if (QTextList *list = block.textList()) {
                // Removing a paragraph from its list leaves its indent in place, so the indent
                // alone is set to 0. Merging a format that sets only the indent keeps the
                // paragraph's margins.
                list->remove(block);
                QTextBlockFormat format;
                format.setIndent(0);
                QTextCursor(block).mergeBlockFormat(format);
            }
            if (block == last)
                break;
        }
        cursor.endEditBlock();
    }
    // The bullet's tick and the other ticks are read again from the paragraph as it now stands.
    updateActions();
}
