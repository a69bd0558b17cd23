/*
 * Measures how well drawn ink stands out by comparing two pictures of the same widget area, one
 * with the ink and one without. grab supplies each picture as an RGB32 image taken from the whole
 * window. inkBounds, picture and text then walk both images pixel by pixel. Each pixel that
 * differs counts as ink over the background pixel at the same place, and each pair is rated
 * through ratio.
 */
#include "contrast.h"

#include <QList>
#include <QPixmap>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/styles.h"

#include <algorithm>

namespace Contrast {

double ratio(QRgb a, QRgb b)
{
    // QColor(QRgb) ignores the alpha byte, so both colours are rated as opaque.
    return Styles::contrast(QColor(a), QColor(b));
}

QImage grab(QWidget *widget)
{
    // Grabbing the window instead of the widget paints the parents too, so whatever the widget
    // leaves transparent shows in the image.
    QWidget *window = widget->window();
    // mapTo turns the widget's origin into window coordinates: a 100x20 widget at (10, 40) in its
    // window grabs QRect(10, 40, 100, 20).
    const QRect area(widget->mapTo(window, QPoint()), widget->size());
    // RGB32 gives every pixel full alpha and one layout, so pixel() values from two grabs are
    // equal exactly when their colours are.
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

QRect inkBounds(const QImage &with, const QImage &without)
{
    QRect ink;
    if (with.size() != without.size())
        return ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

double picture(const QImage &with, const QImage &without)
{
    // 0 lies below any real ratio, so a size mismatch fails any threshold a test checks.
    if (with.size() != without.size())
        return 0;
    QList<double> ratios;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ratios.append(ratio(with.pixel(x, y), without.pixel(x, y)));
    if (ratios.size() < 8)
        return 0;
    std::sort(ratios.begin(), ratios.end(), std::greater<>());
    // With the list sorted strongest first, index (n-1)/4 is the weakest pixel of the strongest
    // quarter: for 8 ratios it is index 1, the second strongest; for 100 it is index 24.
    return ratios.at((ratios.size() - 1) / 4);
}

double text(const QImage &with, const QImage &without)
{
    // 1 is the ratio of identical colours, the lowest possible, so a size mismatch fails any
    // threshold.
    if (with.size() != without.size())
        return 1;
    const int w = with.width();
    const int h = with.height();
    const auto differs = [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); };
    // Indexed row-major as y*w+x; a pixel is marked when first queued, so each pixel is scored at
    // most once.
    QList<bool> seen(w * h, false);
    // 0 serves as "no piece yet", because every piece scores at least 1.
    double weakest = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[y0 * w + x0] || !differs(x0, y0))
                continue;
            // One piece: the differing pixels that touch, sides or corners.
            double strongest = 1;
            QList<QPoint> todo{{x0, y0}};
            seen[y0 * w + x0] = true;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                strongest = std::max(strongest, ratio(with.pixel(p), without.pixel(p)));
                // The bounds clamp the 3x3 neighbourhood to the image, so border pixels look at
                // fewer neighbours; p itself is already seen and skipped.
                for (int y = std::max(0, p.y() - 1); y <= std::min(h - 1, p.y() + 1); ++y)
                    for (int x = std::max(0, p.x() - 1); x <= std::min(w - 1, p.x() + 1); ++x)
                        if (!seen[y * w + x] && differs(x, y)) {
                            // Marking on queueing rather than on taking keeps two neighbours from
                            // queueing the same pixel twice.
                            seen[y * w + x] = true;
                            todo.append({x, y});
                        }
            }
            // Pieces scoring 4.8, 7.1 and 4.6 leave weakest at 4.6.
            weakest = weakest == 0 ? strongest : std::min(weakest, strongest);
        }
    return weakest == 0 ? 1 : weakest;
}

void drawTextWithoutAntialiasing()
{
    // The font set in force, the system's or the one a run of the tests
    // chose, with the rule that turns antialiasing off after it.
    QByteArray fonts = qgetenv("FONTCONFIG_FILE");
    // Without the variable, the configuration at the usual system path is taken as the base.
    if (fonts.isEmpty())
        fonts = "/etc/fonts/fonts.conf";
    // Static so the folder and the file in it outlast this call; only the file's path is handed
    // on.
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("fonts.conf"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial configuration.
    QSaveFile conf(file);
    if (!conf.open(QIODevice::WriteOnly))
        qFatal("no font configuration for the contrast tests");
    // The base configuration comes first, XML-escaped because the path sits in element text; the
    // fixture include follows it so its rule is applied after the base.
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
               "  <include ignore_missing=\"no\">" + QFile::decodeName(fonts).toHtmlEscaped().toUtf8() + "</include>\n"
               "  <include ignore_missing=\"no\">" KRONU_FIXTURES "/fontconfig/no-antialiasing.conf</include>\n"
               "</fontconfig>\n");
    if (!conf.commit())
        qFatal("no font configuration for the contrast tests");
    // Set only after the commit, so the variable never names a missing or partial file.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

} // namespace Contrast
