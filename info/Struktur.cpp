#include "Struktur.h"

#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace {

enum Roles { DataRole = Qt::UserRole + 1, ImageRole };

// The number of leading TABs and blanks: one level each.
int levelOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line.at(n) == u'\t' || line.at(n) == u' '))
        ++n;
    return n;
}

} // namespace

TStruktur::TStruktur(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

TStruktur::~TStruktur() = default;

bool TStruktur::loadTree(const QStringList &lines, int *badLine)
{
    // The last node made at each level on the way down to the current one.
    QList<QTreeWidgetItem *> path;
    QList<QTreeWidgetItem *> topLevel;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int indent = levelOf(line);
        const QString text = line.mid(indent);
        // The first line is a top-level node whatever its indent; every
        // later line is measured against the node made before it.
        const int level = i == 0 ? 0 : indent;
        if (level > path.size()) {
            *badLine = i + 1;
            qDeleteAll(topLevel);
            return false;
        }
        QTreeWidgetItem *node = nullptr;
        if (level == 0) {
            node = new QTreeWidgetItem(QStringList(text));
            topLevel.append(node);
        } else {
            node = new QTreeWidgetItem(path.at(level - 1), QStringList(text));
        }
        path.resize(level);
        path.append(node);
    }
    addTopLevelItems(topLevel);
    return true;
}

void TStruktur::setImage(QTreeWidgetItem *node, int index)
{
    node->setData(0, ImageRole, index);
    node->setIcon(0, index >= 0 && index < m_images.size() ? m_images.at(index) : QIcon());
}

bool TStruktur::HentStruktur()
{
    clear();
    if (!QFileInfo(FStrukturfile).isFile())
        return false;

    TextFile::Encoding encoding = TextFile::Encoding::Ansi;
    const auto lines = TextFile::read(FStrukturfile, &encoding);
    if (!lines) {
        ShowMessage(QStringLiteral("Filen \"%1\" kunne ikke læses.").arg(QDir::toNativeSeparators(FStrukturfile)));
        return false;
    }
    int badLine = 0;
    if (!loadTree(*lines, &badLine)) {
        ShowMessage(QStringLiteral("Ugyldigt niveau i linje %1 i filen \"%2\".")
                        .arg(badLine)
                        .arg(QDir::toNativeSeparators(FStrukturfile)));
        return false;
    }
    m_encoding = encoding;

    if (FDataOn) {
        const QList<QTreeWidgetItem *> nodes = Nodes();
        std::optional<QStringList> data;
        if (!QFileInfo::exists(FDatafile) && !nodes.isEmpty()) {
            // Each topic's page is named after the topic itself.
            QStringList made;
            for (const QTreeWidgetItem *node : nodes)
                made.append(u'0' + node->text(0));
            // A help book that cannot be written to still opens its pages.
            if (!TextFile::write(FDatafile, made))
                data = made;
        }
        if (!data)
            data = TextFile::read(FDatafile);
        const QStringList dataLines = data.value_or(QStringList());
        for (int i = 0; i < nodes.size(); ++i) {
            const QString line = i < dataLines.size() ? dataLines.at(i) : QString();
            // A line that does not start with a digit (or is missing) gives
            // picture 0 and no page.
            const bool wellFormed = !line.isEmpty() && line.at(0) >= u'0' && line.at(0) <= u'9';
            if (wellFormed)
                nodes.at(i)->setData(0, DataRole, line);
            setImage(nodes.at(i), wellFormed ? line.at(0).unicode() - u'0' : 0);
        }
    }
    FModified = false;
    viewport()->update();
    return true;
}

QList<QTreeWidgetItem *> TStruktur::Nodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<TStruktur *>(this)); *it; ++it)
        nodes.append(*it);
    return nodes;
}

int TStruktur::getTheSelectedIndex() const
{
    int index = 0;
    for (QTreeWidgetItemIterator it(const_cast<TStruktur *>(this)); *it; ++it, ++index)
        if ((*it)->isSelected())
            return index;
    return -1;
}

bool TStruktur::HasData(const QTreeWidgetItem *node)
{
    return node && node->data(0, DataRole).isValid();
}

QString TStruktur::NodeData(const QTreeWidgetItem *node)
{
    return node ? node->data(0, DataRole).toString() : QString();
}

QString TStruktur::PageName(const QTreeWidgetItem *node)
{
    return NodeData(node).mid(1);
}

int TStruktur::ImageIndex(const QTreeWidgetItem *node)
{
    return node ? node->data(0, ImageRole).toInt() : 0;
}
