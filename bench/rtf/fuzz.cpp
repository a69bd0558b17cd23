// libFuzzer target for the rich-text reader and writer. For any bytes:
// reading never crashes or hangs, the writer gives 7-bit ASCII, and what it
// writes reads back to a document that is written the same again.
#include "platform/richtext.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    RichText::read(&doc, bytes);
    const QByteArray written = RichText::write(&doc);
    for (const char c : written) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            fprintf(stderr, "writer gave a byte beyond ASCII\n");
            abort();
        }
    }
    QTextDocument again;
    RichText::read(&again, written);
    if (again.toRawText() != doc.toRawText()) {
        fprintf(stderr, "text changed in a round trip\n");
        abort();
    }
    if (RichText::write(&again) != written) {
        fprintf(stderr, "second writing differs\n%s\n---\n%s\n", written.constData(),
                RichText::write(&again).constData());
        abort();
    }
    return 0;
}
