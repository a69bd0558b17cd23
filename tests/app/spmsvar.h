#pragma once

// Answering the question dialog from a test.

#include "Spm.h"

#include <QStringList>
#include <QTimer>
#include <QtTest>

// How the question is answered: "Ja", "Nej" or the close box.
enum class Svar { Ja, Nej, Luk };

// Answers the question dialog when it next shows; *asked gets its lines.
inline void answerNextQuestion(Svar svar, QStringList *asked = nullptr)
{
    QTimer::singleShot(0, [svar, asked] {
        QVERIFY(spmForm->isVisible());
        if (asked)
            *asked = spmForm->Lines();
        if (svar == Svar::Ja)
            spmForm->okButton->click();
        else if (svar == Svar::Nej)
            spmForm->cancelButton->click();
        else
            spmForm->close();
    });
}
