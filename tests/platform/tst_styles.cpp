/*
 * Tests the Styles module with Qt Test: the list of style names, each style's sheet and the
 * pictures it refers to, and switching the current style. They also check that fonts the program
 * sets survive a style change and that the "Windows" style keeps its selection readable. Further
 * tests cover the contrast ratio, icons drawn in the style's text colour, the shape of check box
 * and radio indicators, and the alarm editor's colours. Qt Test calls init before every test, so
 * each one starts from "Iceberg Classico" whatever the previous test left current. Each `_data`
 * function feeds rows to the test of the same name.
 */
#include "testsupport.h"

#include "platform/styles.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QStyle>
#include <QPainter>
#include <QRadioButton>
#include <QTextEdit>
#include <QRegularExpression>
#include <QSet>

class TestStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Resetting to one known style here keeps tests independent of one another's order, since most
    // of them change the application-wide style.
    void init() { QVERIFY(Styles::setCurrent("Iceberg Classico")); }

    void names()
    {
        // QStringList comparison is element by element, so the order matters as well as the names;
        // several data functions below build their rows from this same list.
        QCOMPARE(Styles::names(),
                 QStringList({"Windows", "Aqua Light Slate", "Coral", "Diamond", "Emerald Light Slate",
                              "Iceberg Classico", "Sky", "Smokey Quartz Kamri", "Sterling"}));
    }

    // Each style has a sheet of its own whose pictures are all there.
    void sheets()
    {
        // The Windows sheet is inserted before its own check, so it too takes part in the
        // duplicate test: any later style with an empty sheet would fail at the next line.
        QSet<QString> seen;
        // Captures everything between "url(" and the first ")", e.g. "url(a/b.png)" yields
        // "a/b.png", which QFile::exists then looks up.
        const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
        for (const QString &name : Styles::names()) {
            const QString sheet = Styles::sheet(name);
            // A null string is what an unknown name gets (see unknownKeepsTheStyle); "Windows"
            // must give an empty but non-null sheet.
            QVERIFY2(!sheet.isNull(), qPrintable(name));
            QVERIFY2(!seen.contains(sheet), qPrintable(name + ": the same sheet as another style"));
            seen.insert(sheet);
            if (name == "Windows") {
                QVERIFY(sheet.isEmpty());
                continue;
            }
            QVERIFY2(sheet.contains("QPushButton") && sheet.contains("QTabBar::tab"), qPrintable(name));
            // Any '@' still present is reported as a colour the style's palette lacks, so a
            // finished sheet may contain no '@' character at all.
            QVERIFY2(!sheet.contains(u'@'), qPrintable(name + ": a colour its palette lacks"));
            for (auto it = url.globalMatch(sheet); it.hasNext();) {
                const QString file = it.next().captured(1);
                QVERIFY2(QFile::exists(file), qPrintable(name + ": " + file));
            }
        }
    }

    void makeCurrent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("current");
        for (const QString &name : Styles::names())
            QTest::newRow(qPrintable(name)) << name << name;
        // Lookup ignores letter case, but current() must report the spelling used in names().
        QTest::newRow("letter case aside") << "smokey QUARTZ kamri" << "Smokey Quartz Kamri";
        QTest::newRow("windows in small letters") << "windows" << "Windows";
    }
    void makeCurrent()
    {
        QFETCH(QString, name);
        QFETCH(QString, current);
        QString error;
        // On success the error string must be left empty, not merely ignored.
        QVERIFY(Styles::setCurrent(name, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(Styles::current(), current);
        // Making a style current installs its sheet on the whole application; for "Windows" that
        // is the empty sheet.
        QCOMPARE(qApp->styleSheet(), Styles::sheet(current));
    }

    void unknownKeepsTheStyle()
    {
        QVERIFY(Styles::setCurrent("Coral"));
        QString error;
        // A failed switch returns false and fills the error with a message quoting the unknown
        // name, while the previous style and its sheet stay in force.
        QVERIFY(!Styles::setCurrent("Glitter", &error));
        QCOMPARE(error, QString("Stilen \"Glitter\" findes ikke."));
        QCOMPARE(Styles::current(), QString("Coral"));
        QCOMPARE(qApp->styleSheet(), Styles::sheet("Coral"));
        QVERIFY(Styles::sheet("Glitter").isNull());
    }

    // A font the program gives an editor is the font drawn, in every style:
    // the sheets colour and frame the editors, they never set a font.
    void fontsSetByCodeAreDrawn_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &name : Styles::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void fontsSetByCodeAreDrawn()
    {
        QFETCH(QString, style);
        QVERIFY(Styles::setCurrent(style));
        QWidget window;
        // The window's 9 pt font is what the editors would inherit; setting their own font below
        // must override it.
        window.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        auto *editor = new QTextEdit(&window);
        auto *line = new QLineEdit(&window);
        window.show();
        for (QWidget *w : {static_cast<QWidget *>(editor), static_cast<QWidget *>(line)}) {
            QFont font = w->font();
            // The comparisons after this expect the resolved family to be "Liberation Mono", so
            // the outcome depends on which of the two families the machine running the test can
            // supply.
            font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
            font.setPointSize(14);
            w->setFont(font);
            QCOMPARE(w->fontInfo().family(), QStringLiteral("Liberation Mono"));
            QCOMPARE(w->fontInfo().pointSize(), 14);
        }
        // QTextEdit draws its text with the document's default font, so that must follow the
        // widget font too, not just QWidget::font().
        QCOMPARE(QFontInfo(editor->document()->defaultFont()).family(), QStringLiteral("Liberation Mono"));
        // Stricter than checking for a font property: the substring "font" may not appear anywhere
        // in the sheet.
        QVERIFY(!Styles::sheet(style).contains(QStringLiteral("font")));
    }

    // A font the program gives a widget (the user's choice for a text)
    // stays through every change of style, on the widget and in what is
    // drawn: given after a sheet has polished the shown window, or given
    // after the change while the window has never shown (a window made at
    // start-up, then styled as the settings say).
    void fontsStayThroughAStyleChange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("shownBefore");
        const QStringList names = Styles::names();
        for (int i = 0; i < names.size(); ++i) {
            // Pairs each style with the one before it, wrapping around: with 9 names, i = 0 gives
            // (0 + 9 - 1) % 9 = 8, so the first row goes from "Sterling" to "Windows". Adding size
            // first keeps the index non-negative. Each pair yields two rows, one per value of
            // shownBefore.
            const QString from = names.at((i + names.size() - 1) % names.size());
            QTest::newRow(qPrintable(from + " to " + names.at(i))) << from << names.at(i) << true;
            QTest::newRow(qPrintable(from + " to " + names.at(i) + ", shown after"))
                << from << names.at(i) << false;
        }
    }
    void fontsStayThroughAStyleChange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, shownBefore);
        QVERIFY(Styles::setCurrent(from));
        QWidget window;
        // 8 pt differs from both 10 and 14, so the last check can tell whether the style change
        // reset the window's font.
        window.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        auto *editor = new QTextEdit(&window);
        auto *line = new QLineEdit(&window);
        // The editor starts with a font of its own, different from the chosen one, so the test
        // sees a real change being kept.
        editor->setFont(QFont(QStringList{QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}, 10));
        const QFont chosen(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 14);
        const auto choose = [&] {
            for (QWidget *w : {static_cast<QWidget *>(editor), static_cast<QWidget *>(line)})
                w->setFont(chosen);
        };
        // Two orders are covered. Either the font is chosen after the window is shown and polished
        // and the style then changes, or the style changes first and the window is polished for
        // the first time after the font was chosen.
        if (shownBefore) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            choose();
            QVERIFY(Styles::setCurrent(to));
        } else {
            QVERIFY(Styles::setCurrent(to));
            choose();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }

        for (QWidget *w : {static_cast<QWidget *>(editor), static_cast<QWidget *>(line)}) {
            // font().family() is the first family asked for, while fontInfo() reports the family
            // actually resolved.
            QCOMPARE(w->font().family(), QStringLiteral("Arial"));
            QCOMPARE(w->font().pointSize(), 14);
            QCOMPARE(w->fontInfo().family(), QStringLiteral("Liberation Sans"));
        }
        QCOMPARE(QFontInfo(editor->document()->defaultFont()).pointSize(), 14);
        // The window's own font, never set by the program anew, stays too.
        QCOMPARE(window.font().pointSize(), 8);
    }

    // "Windows" keeps the desktop's colours, but its selection is made dark
    // (or light) enough for the selected text; a readable one is left.
    void windowsSelectionIsReadable_data()
    {
        QTest::addColumn<QColor>("highlight");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("kept");
        // The first three desktop highlights give too little contrast with their selected text and
        // must be replaced; navy under white is already readable and must be left as it is.
        QTest::newRow("light blue under white") << QColor(0x308CC6) << QColor(Qt::white) << false;
        QTest::newRow("pale yellow under white") << QColor(0xFFF0A0) << QColor(Qt::white) << false;
        QTest::newRow("dark grey under black") << QColor(0x505050) << QColor(Qt::black) << false;
        QTest::newRow("navy under white") << QColor(0x000080) << QColor(Qt::white) << true;
    }
    void windowsSelectionIsReadable()
    {
        QFETCH(QColor, highlight);
        QFETCH(QColor, text);
        QFETCH(bool, kept);
        // The desktop palette is restored before any check, because a failing QCOMPARE returns at
        // once and would otherwise leave the altered palette for the tests that follow.
        const QPalette desktop = QApplication::palette();
        QPalette palette = desktop;
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::HighlightedText, text);
        QApplication::setPalette(palette);
        QVERIFY(Styles::setCurrent(QStringLiteral("Windows")));
        const QPalette now = QApplication::palette();
        QApplication::setPalette(desktop);
        // Only the Active and Inactive groups are checked; the Disabled group is not.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            // Only Highlight may be adjusted; the selected text colour must stay as the desktop
            // gave it.
            QCOMPARE(now.color(group, QPalette::HighlightedText), text);
            QVERIFY2(Styles::contrast(now.color(group, QPalette::Highlight), text) >= 4.5,
                     qPrintable(now.color(group, QPalette::Highlight).name()));
            // The highlight must equal the desktop's exactly when the row says it is kept, and
            // differ otherwise.
            QCOMPARE(now.color(group, QPalette::Highlight) == highlight, kept);
        }
        // Apart from the selection, the desktop's colours stand, shown here by the Window colour.
        QCOMPARE(now.color(QPalette::Window), desktop.color(QPalette::Window));
    }

    void contrastOfColours_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The expected ratios are those of the WCAG relative-luminance formula. For example, pure
        // red has luminance 0.2126, and against white (luminance 1) that gives (1 + 0.05) /
        // (0.2126 + 0.05) = 3.998.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same") << QColor(0x3A7BBE) << QColor(0x3A7BBE) << 1.0;
        QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 3.998;
        QTest::newRow("grey on white") << QColor(0x767676) << QColor(Qt::white) << 4.542;
    }
    void contrastOfColours()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The tolerance of 0.005 allows for rounding in the expected values; the failure message
        // prints the ratio actually computed.
        QVERIFY2(qAbs(Styles::contrast(a, b) - ratio) < 0.005, qPrintable(QString::number(Styles::contrast(a, b))));
    }

    // The program's pictures for the standard icons are drawn in the text
    // colour of the style in force, with enough ink to be seen.
    void standardPictures_data()
    {
        QTest::addColumn<int>("which");
        // The names label the rows; each enum value is stored as an int and cast back in the test.
        const std::pair<const char *, QStyle::StandardPixmap> pictures[] = {
            {"information", QStyle::SP_MessageBoxInformation},
            {"reload", QStyle::SP_BrowserReload},
            {"play", QStyle::SP_MediaPlay},
            {"new sheet", QStyle::SP_FileIcon},
            {"show sheet", QStyle::SP_FileDialogContentsView},
            {"save", QStyle::SP_DialogSaveButton},
            {"bin", QStyle::SP_TrashIcon},
            {"list", QStyle::SP_FileDialogListView},
            {"details", QStyle::SP_FileDialogDetailedView},
            {"clean the list", QStyle::SP_DialogResetButton},
            {"back", QStyle::SP_ArrowBack},
            {"forward", QStyle::SP_ArrowForward},
            {"first", QStyle::SP_MediaSkipBackward},
            {"last", QStyle::SP_MediaSkipForward},
        };
        for (const auto &[name, which] : pictures)
            QTest::newRow(name) << int(which);
    }
    void standardPictures()
    {
        QFETCH(int, which);
        // The icon is made once, before both styles are applied, so its pixmaps must take the
        // colour in force when they are drawn, not when the icon was made.
        const QIcon picture = Styles::standardPicture(QStyle::StandardPixmap(which));
        for (const QString &style : {QStringLiteral("Iceberg Classico"), QStringLiteral("Smokey Quartz Kamri")}) {
            QVERIFY(Styles::setCurrent(style));
            const QColor ink = Styles::color(QPalette::Active, QPalette::WindowText);
            const QImage image = picture.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            int full = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Parts drawn over each other may round a step off.
                    const bool inked = qAbs(c.red() - ink.red()) <= 2 && qAbs(c.green() - ink.green()) <= 2
                                       && qAbs(c.blue() - ink.blue()) <= 2;
                    // Every fully opaque pixel must be the ink, within 2 per channel; partly
                    // transparent pixels, such as anti-aliased edges, are not checked for colour.
                    QVERIFY2(c.alpha() < 255 || inked, qPrintable(style + ": " + c.name()));
                    full += c.alpha() == 255;
                }
            // At least 12 of the 256 pixels must be fully opaque, so that an almost empty picture
            // fails.
            QVERIFY2(full >= 12, qPrintable(QStringLiteral("%1: %2 pixels").arg(style).arg(full)));
        }
    }

    // A picture drawn in code takes the text colour of the style in force
    // each time it is drawn: one picture, made once, follows every change.
    void textPictureFollowsTheStyle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("normal");
        QTest::addColumn<QColor>("disabled");
        QTest::addColumn<QColor>("selected");
        const QPalette desktop = QApplication::palette();
        // The "Windows" row takes its expected colours from the desktop palette as it is when the
        // rows are built; Selected mode is expected in HighlightedText.
        QTest::newRow("Windows") << "Windows" << desktop.color(QPalette::WindowText)
                                 << desktop.color(QPalette::Disabled, QPalette::WindowText)
                                 << desktop.color(QPalette::HighlightedText);
        QTest::newRow("Smokey Quartz Kamri") << "Smokey Quartz Kamri" << QColor(0xEEE7E2) << QColor(0x9A908B)
                                             << QColor(0x1E1A18);
        QTest::newRow("Sterling") << "Sterling" << QColor(0x1E1E1E) << QColor(0x858585) << QColor(0xFFFFFF);
    }
    void textPictureFollowsTheStyle()
    {
        QFETCH(QString, style);
        QFETCH(QColor, normal);
        QFETCH(QColor, disabled);
        QFETCH(QColor, selected);
        // Static, so every row reuses one icon made once and checks that it follows each change of
        // style. The painter fills an 8×8 square at (4, 4) in whatever pen colour textPicture
        // sets.
        static const QIcon picture = Styles::textPicture([](QPainter &p) { p.fillRect(4, 4, 8, 8, p.pen().color()); });
        QVERIFY(Styles::setCurrent(style));
        QCOMPARE(Styles::color(QPalette::Active, QPalette::WindowText), normal);
        const auto ink = [](QIcon::Mode mode, int size) {
            // Samples the centre pixel: at size 16 that is (8, 8), inside the square spanning 4 to
            // 11.
            return picture.pixmap(QSize(size, size), mode).toImage().pixelColor(size / 2, size / 2);
        };
        QCOMPARE(ink(QIcon::Normal, 16), normal);
        QCOMPARE(ink(QIcon::Disabled, 16), disabled);
        QCOMPARE(ink(QIcon::Selected, 16), selected);
        // Drawn in the square asked for.
        QCOMPARE(ink(QIcon::Normal, 32), normal);
        // At 32 pixels the square must be scaled to cover 8 to 23. Drawn unscaled it would cover 4
        // to 11, so the centre (16, 16) would be empty and (6, 6) would be inked; this check and
        // the one above catch both cases.
        QCOMPARE(picture.pixmap(QSize(32, 32)).toImage().pixelColor(6, 6), QColor(Qt::transparent));
    }

    // A check box looks like a check box in every style, and a radio
    // button like a radio button, checked or not: the indicator of a check
    // box is square, its corners at most slightly rounded, so that along
    // each edge the pixel next to each corner of the square it takes is
    // drawn; the round indicator of a radio button leaves those pixels to
    // what is behind it.
    void checkBoxesAreSquare_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("checked");
        for (const QString &name : Styles::names())
            for (const bool checked : {true, false})
                QTest::newRow(qPrintable(name + (checked ? ", checked" : ""))) << name << checked;
    }
    void checkBoxesAreSquare()
    {
        QFETCH(QString, style);
        QFETCH(bool, checked);
        QVERIFY(Styles::setCurrent(style));
        // The pixels beside the corners of the indicator, drawn on a
        // colour no style uses, with the background showing through.
        const auto besideCorners = [checked](QAbstractButton *button) {
            button->setChecked(checked);
            button->ensurePolished();
            button->resize(button->sizeHint());
            // RGB32 has no alpha, so anything the button leaves unpainted keeps the magenta fill.
            QImage image(button->size(), QImage::Format_RGB32);
            const QRgb behind = qRgb(255, 0, 255);
            image.fill(behind);
            // Without DrawWindowBackground in the flags the widget's background is not painted, so
            // the magenta stays visible around a round indicator.
            button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            QRect drawn;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != behind)
                        drawn |= QRect(x, y, 1, 1);
            QList<bool> beside;
            if (drawn.width() < 8 || drawn.height() < 8)
                return beside;
            for (const QPoint corner : {drawn.topLeft(), drawn.topRight(), drawn.bottomLeft(), drawn.bottomRight()}) {
                // Steps inward from each corner. QRect's right() and bottom() are inclusive, so
                // for a 13×13 box at (0, 0) the bottom-right corner is (12, 12), and the pixels
                // checked are (11, 12) and (12, 11).
                const int dx = corner.x() == drawn.left() ? 1 : -1;
                const int dy = corner.y() == drawn.top() ? 1 : -1;
                beside << (image.pixel(corner + QPoint(dx, 0)) != behind)
                       << (image.pixel(corner + QPoint(0, dy)) != behind);
            }
            return beside;
        };
        QWidget window;
        // The indicators alone, without text.
        auto *checkBox = new QCheckBox(&window);
        auto *radio = new QRadioButton(&window);
        window.show();
        const QList<bool> box = besideCorners(checkBox);
        const QList<bool> round = besideCorners(radio);
        // Eight flags from each button prove that both indicators were drawn at least 8×8.
        QCOMPARE(box.size(), 8);
        QCOMPARE(round.size(), 8);
        // Every flag must be true for the check box and false for the radio button.
        QVERIFY2(!box.contains(false), "the check box's indicator is rounded off at a corner");
        QVERIFY2(!round.contains(true), "the radio button's indicator is not round");
    }

    void alarmMessagesAreBlackOnWhite()
    {
        // This style's usual text colour is light (0xEEE7E2 in the rows above), so black text here
        // differs from what the style gives other editors.
        QVERIFY(Styles::setCurrent(QStringLiteral("Smokey Quartz Kamri")));
        QWidget window;
        auto *editor = new QTextEdit(&window);
        // The black-on-white colours are expected only for an editor with this object name.
        editor->setObjectName(QStringLiteral("alarmMemoNy"));
        window.show();
        // Polishing applies the style sheet to the editor's palette before it is read.
        editor->ensurePolished();
        QCOMPARE(editor->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(editor->palette().color(QPalette::Base), QColor(Qt::white));
    }
};

KRONU_TEST_MAIN(TestStyles)
#include "tst_styles.moc"
