/*
 * Tests the question dialog: the fixed questions setSpm builds from a file name and a type, lines
 * set directly, and how each way of answering ends ShowModal. init makes a fresh form for every
 * test and points the global spmForm at it, so code that reaches the dialog through spmForm meets
 * the same form; cleanup deletes it and clears both pointers. Answers are given from a zero-delay
 * timer, which fires only once ShowModal's event loop is running.
 */
#include "testsupport.h"

#include "Spm.h"

#include <QTimer>

class TestSpm : public QObject
{
    Q_OBJECT

    TspmForm *form = nullptr;

private Q_SLOTS:
    void init() { form = spmForm = new TspmForm; }
    void cleanup()
    {
        delete form;
        form = spmForm = nullptr;
    }

    void fixedQuestions_data()
    {
        QTest::addColumn<QString>("fName");
        QTest::addColumn<int>("spmType");
        QTest::addColumn<QStringList>("lines");
        // Type 0 names a clock design and type 1 a file; both show the file name without its
        // folder and without its last extension only, so b.c.rtf gives b.c.
        QTest::newRow("clock design") << "/home/a/GemHent/Mit design.txt" << 0
                                      << QStringList{"", "Ur-designet Mit design", "eksisterer allerede.",
                                                     "Skal filen overskrives?"};
        QTest::newRow("file") << "/home/a/Kalender/2026/Dagbog.rtf" << 1
                              << QStringList{"", "Filen Dagbog", "eksisterer allerede.", "Skal filen overskrives?"};
        QTest::newRow("last extension only") << "/a/b.c.rtf" << 1
                                             << QStringList{"", "Filen b.c", "eksisterer allerede.",
                                                            "Skal filen overskrives?"};
        QTest::newRow("unsaved text") << "" << 2
                                      << QStringList{"", "Der er skrevet en tekst,", "der ikke er gemt.",
                                                     "Skal der startes en ny alligevel?"};
        // Types with no question of their own, whether above or below the known ones, leave no
        // lines at all.
        QTest::newRow("other type") << "/a/b.txt" << 5 << QStringList{};
        QTest::newRow("negative type") << "/a/b.txt" << -1 << QStringList{};
    }
    void fixedQuestions()
    {
        QFETCH(QString, fName);
        QFETCH(int, spmType);
        QFETCH(QStringList, lines);
        QCOMPARE(form->info->toPlainText(), QString("info"));
        // A file question is set first, so the rows that expect no lines also show that a new
        // setSpm clears the lines of the last one.
        form->setSpm("/x/Gammel.txt", 1);
        form->setSpm(fName, spmType);
        QCOMPARE(form->Lines(), lines);
        // Setting a question only fills the dialog and does not show it.
        QVERIFY(!form->isVisible());
    }

    void ownLines()
    {
        form->SetLines({"Skal alarmen", "Morgen", "slettes?"});
        QCOMPARE(form->info->toPlainText(), QString("Skal alarmen\nMorgen\nslettes?"));
        QCOMPARE(form->Lines(), QStringList({"Skal alarmen", "Morgen", "slettes?"}));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Ja") << "Ja" << int(mrOk);
        QTest::newRow("Nej") << "Nej" << int(mrCancel);
        QTest::newRow("close box") << "close" << int(mrCancel);
        QTest::newRow("Enter on the focused Ja") << "Enter" << int(mrOk);
    }
    void answers()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        form->setSpm("/a/b.txt", 1);
        bool wasModal = false;
        bool jaHadFocus = false;
        bool hadQuestionMark = false;
        QTimer::singleShot(0, [&] {
            // Read while the dialog is open: it must be the active modal widget, with the focus on
            // Ja and the question-mark picture loaded.
            wasModal = form->isVisible() && QApplication::activeModalWidget() == form;
            jaHadFocus = form->focusWidget() == form->okButton;
            hadQuestionMark = !form->Image1->pixmap().isNull();
            if (how == "Ja")
                form->okButton->click();
            else if (how == "Nej")
                form->cancelButton->click();
            else if (how == "close")
                form->close();
            else
                QTest::keyClick(form->okButton, Qt::Key_Return);
        });
        // ShowModal blocks until the timer's answer closes the dialog; the close box counts as
        // Nej.
        QCOMPARE(int(form->ShowModal()), result);
        QVERIFY(wasModal);
        QVERIFY(jaHadFocus);
        QVERIFY(hadQuestionMark);
        QVERIFY(!form->isVisible());
    }

    void escapeDoesNothing()
    {
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            // Escape goes both to the dialog and to the focused Ja and must leave it open;
            // clicking Ja afterwards ends ShowModal so the test cannot hang.
            QTest::keyClick(form, Qt::Key_Escape);
            QTest::keyClick(form->okButton, Qt::Key_Escape);
            stillOpen = form->isVisible();
            form->okButton->click();
        });
        QCOMPARE(form->ShowModal(), mrOk);
        QVERIFY(stillOpen);
    }
};

KRONU_TEST_MAIN(TestSpm)
#include "tst_Spm.moc"
