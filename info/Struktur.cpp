#include "Struktur.h"

#include "pagepath.h"

#include "platform/messages.h"
#include "platform/trash.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>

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

// A topic. Topics sort as a Danish reader looks them up: by the letters
// before their case, with æ, ø and å after z.
class TopicNode : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        static const QCollator danish(QLocale(QLocale::Danish, QLocale::Denmark));
        return danish.compare(text(0), other.text(0)) < 0;
    }
};

// The text on one line: each line break becomes a blank.
QString oneLine(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return QString(text).replace(lineBreak, QStringLiteral(" "));
}

// The node text as it reads back from the topic tree file: on one line,
// without the leading TABs and blanks that would count as levels.
QString nodeText(const QString &tekst)
{
    const QString line = oneLine(tekst);
    return line.mid(levelOf(line));
}

// The loader takes one character as the image digit.
bool isImageDigit(int billede)
{
    return billede >= 0 && billede <= 9;
}

int depthOf(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

// The node lies in the subtree of the other (or is the other).
bool within(const QTreeWidgetItem *node, const QTreeWidgetItem *subtree)
{
    for (const QTreeWidgetItem *p = node; p; p = p->parent())
        if (p == subtree)
            return true;
    return false;
}

// Puts the node, which is in no tree, where the mode says against the anchor.
void attach(QTreeWidget *tree, QTreeWidgetItem *node, QTreeWidgetItem *anchor, TNodeAttachMode mode)
{
    QTreeWidgetItem *level = anchor->parent() ? anchor->parent() : tree->invisibleRootItem();
    switch (mode) {
    case naAddFirst:
        level->insertChild(0, node);
        break;
    case naAddChild:
        anchor->addChild(node);
        break;
    case naAddChildFirst:
        anchor->insertChild(0, node);
        break;
    case naInsert:
        level->insertChild(level->indexOfChild(anchor), node);
        break;
    case naAdd:
    default:
        level->addChild(node);
        break;
    }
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
            node = new TopicNode(QStringList(text));
            topLevel.append(node);
        } else {
            node = new TopicNode(path.at(level - 1), QStringList(text));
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
    cancelDrag();
    clear();
    m_loadFailed = false;
    if (!QFileInfo(FStrukturfile).isFile())
        return false;

    TextFile::Encoding encoding = TextFile::Encoding::Ansi;
    const auto lines = TextFile::read(FStrukturfile, &encoding);
    if (!lines) {
        m_loadFailed = true;
        ShowMessage(QStringLiteral("Filen \"%1\" kunne ikke læses.").arg(QDir::toNativeSeparators(FStrukturfile)));
        return false;
    }
    int badLine = 0;
    if (!loadTree(*lines, &badLine)) {
        m_loadFailed = true;
        ShowMessage(QStringLiteral("Ugyldigt niveau i linje %1 i filen \"%2\".")
                        .arg(badLine)
                        .arg(QDir::toNativeSeparators(FStrukturfile)));
        return false;
    }
    m_encoding = encoding;

    if (FDataOn) {
        const QList<QTreeWidgetItem *> nodes = Nodes();
        std::optional<QStringList> data;
        // Made only where nothing at all stands: a dangling link is no
        // missing file, and a save would write where it leads.
        if (TextFile::nothingAt(FDatafile) && !nodes.isEmpty()) {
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

// Editing

QTreeWidgetItem *TStruktur::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

bool TStruktur::GemStruktur()
{
    if (FStrukturfile.isEmpty() || (FDataOn && FDatafile.isEmpty()))
        return false;
    // The tree of a topic tree file that could not be loaded is not the
    // book's: written, it would take the place of every topic.
    if (m_loadFailed) {
        ShowMessage(TextFile::writeError(FStrukturfile));
        return false;
    }

    QStringList treeLines;
    QStringList dataLines;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        treeLines.append(QString(depthOf(*it), u'\t') + (*it)->text(0));
        dataLines.append(HasData(*it) ? NodeData(*it) : QStringLiteral("0"));
    }

    QString error;
    // A data file out of step with its tree gives topics the wrong pages:
    // when the tree cannot be written, the data file is put back as it was.
    std::optional<QByteArray> dataBefore;
    if (FDataOn) {
        if (QFileInfo(FDatafile).isFile()) {
            dataBefore = TextFile::readBytes(FDatafile, TextFile::LineFileLimit);
            if (!dataBefore) {
                ShowMessage(TextFile::writeError(FDatafile));
                return false;
            }
        }
        if (!TextFile::write(FDatafile, dataLines, &error)) {
            ShowMessage(error);
            return false;
        }
    }
    if (!TextFile::write(FStrukturfile, treeLines, &error, m_encoding)) {
        if (FDataOn) {
            if (dataBefore)
                TextFile::writeBytes(FDatafile, *dataBefore);
            else
                QFile::remove(FDatafile);
        }
        ShowMessage(error);
        return false;
    }
    FModified = false;
    return true;
}

void TStruktur::setNode(QTreeWidgetItem *node, const QString &side, int billede)
{
    if (FDataOn) {
        node->setData(0, DataRole, QString::number(billede) + oneLine(side));
        setImage(node, billede);
    } else {
        setImage(node, -1);
    }
}

void TStruktur::afterChange(bool sorter, bool gem)
{
    if (sorter) {
        sortItems(0, Qt::AscendingOrder);
        FModified = true;
    } else if (!gem || !GemStruktur()) {
        FModified = true;
    }
}

void TStruktur::NyNode(const QString &tekst, const QString &side, int billede, bool sorter, bool gem)
{
    const QString text = nodeText(tekst);
    if (text.isEmpty() || (FDataOn && !isImageDigit(billede)))
        return;
    auto *node = new TopicNode(QStringList(text));
    if (topLevelItemCount() == 0) {
        addTopLevelItem(node);
    } else {
        QTreeWidgetItem *anchor = selectedNode();
        attach(this, node, anchor ? anchor : topLevelItem(0), FFlytmode);
    }
    setNode(node, side, billede);
    afterChange(sorter, gem);
}

void TStruktur::RedigerNode(const QString &tekst, const QString &side, int billede, bool sorter, bool gem)
{
    const QString text = nodeText(tekst);
    QTreeWidgetItem *node = selectedNode();
    if (text.isEmpty() || !node || (FDataOn && !isImageDigit(billede)))
        return;
    node->setText(0, text);
    setNode(node, side, billede);
    afterChange(sorter, gem);
}

void TStruktur::DeleteDataFile(QTreeWidgetItem *node)
{
    if (!HasData(node))
        return;
    // Page names come from the data file: none may reach outside the page
    // folder.
    const QString page = HelpBook::pagePath(FInfomappe, PageName(node));
    if (!page.isEmpty() && QFileInfo::exists(page))
        FileDeleteRB(page);
}

void TStruktur::SletNode()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        DeleteDataFile(node->child(i));
    DeleteDataFile(node);
    cancelDrag();
    delete node;
    FModified = true;
}

bool TStruktur::FileDeleteRB(const QString &filnavn)
{
    return Trash::moveFile(filnavn);
}

QString TStruktur::SelectedData() const
{
    const QTreeWidgetItem *node = selectedNode();
    return FDataOn && HasData(node) ? PageName(node) : QString();
}

QTreeWidgetItem *TStruktur::nodeOfPage(const QString &filnavn) const
{
    if (!FDataOn)
        return nullptr;
    // The name without its folder (Windows' backslash parts folders too)
    // and without its last extension.
    QString name = filnavn;
    name.replace(u'\\', u'/');
    const QString page = QFileInfo(name).completeBaseName();
    for (QTreeWidgetItemIterator it(const_cast<TStruktur *>(this)); *it; ++it)
        if (HasData(*it) && PageName(*it) == page)
            return *it;
    return nullptr;
}

bool TStruktur::setSelected(const QString &filnavn)
{
    QTreeWidgetItem *node = nodeOfPage(filnavn);
    if (!node || node->isSelected())
        return false;
    setCurrentItem(node);
    return true;
}

QString TStruktur::getNodeTekst(const QString &filnavn)
{
    QTreeWidgetItem *node = nodeOfPage(filnavn);
    if (!node)
        return {};
    if (!node->isSelected())
        setCurrentItem(node);
    return node->text(0);
}

QString TStruktur::InfoFilnavn(const QString &extension) const
{
    const QTreeWidgetItem *node = selectedNode();
    if (!node)
        return {};
    const QString S = (node->parent() ? node->parent()->text(0) : QString()) + node->text(0);
    return FInfomappe + u'/' + S + u'.' + extension;
}

void TStruktur::cancelDrag()
{
    if (MouseDown)
        viewport()->unsetCursor();
    MouseDown = false;
    NodeDown = nullptr;
    NodeUp = nullptr;
}

void TStruktur::MusDown(int X, int Y)
{
    if (MouseDown) {
        cancelDrag();
        return;
    }
    NodeDown = itemAt(X, Y);
    // The first node of the tree stays where it is.
    if (NodeDown && NodeDown != topLevelItem(0)) {
        MouseDown = true;
        viewport()->setCursor(Qt::PointingHandCursor);
    }
}

void TStruktur::MusUp(int X, int Y, bool foerst)
{
    if (!MouseDown)
        return;
    viewport()->unsetCursor();
    MouseDown = false;
    NodeUp = itemAt(X, Y);
    if (!NodeUp || NodeUp == NodeDown)
        return;
    QTreeWidgetItem *anchor = foerst ? topLevelItem(0) : NodeUp;
    // A node cannot go below itself: a drop on its own subtree moves
    // nothing (and is not handed to Qt, which does not refuse it).
    if (!within(anchor, NodeDown))
        moveNode(NodeDown, anchor, foerst ? naInsert : FFlytmode);
    FModified = true;
}

void TStruktur::moveNode(QTreeWidgetItem *node, QTreeWidgetItem *anchor, TNodeAttachMode mode)
{
    // The subtree keeps its open branches on the way, and the tree its
    // selection and current node.
    QList<QTreeWidgetItem *> expanded;
    QList<QTreeWidgetItem *> pending{node};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *n = pending.takeFirst();
        if (n->isExpanded())
            expanded.append(n);
        for (int i = 0; i < n->childCount(); ++i)
            pending.append(n->child(i));
    }
    const QList<QTreeWidgetItem *> selected = selectedItems();
    QTreeWidgetItem *current = currentItem();

    QTreeWidgetItem *level = node->parent() ? node->parent() : invisibleRootItem();
    level->takeChild(level->indexOfChild(node));
    attach(this, node, anchor, mode);

    for (QTreeWidgetItem *n : expanded)
        n->setExpanded(true);
    setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    clearSelection();
    for (QTreeWidgetItem *n : selected)
        n->setSelected(true);
}
