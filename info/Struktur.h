#pragma once

#include "platform/textfiles.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>

// Where the editing of the tree puts a new node and where a dragged node goes.
enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

// The topic tree of a help book. It reads the topic tree file ("struktur.txt":
// one line per topic in pre-order, each leading TAB or blank one level
// deeper) into its nodes and gives each node its line of the topic data file
// ("data.txt": an image digit followed by the page name), creating that file
// from the tree when it is missing. Its editing half adds, changes, deletes
// and drag-moves topics and writes both files back.
class TStruktur : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Strukturfile READ Strukturfile WRITE SetStrukturfile)
    Q_PROPERTY(QString Datafile READ Datafile WRITE SetDatafile)
    Q_PROPERTY(QString Infomappe READ Infomappe WRITE SetInfomappe)
    Q_PROPERTY(QString Billedmappe READ Billedmappe WRITE SetBilledmappe)
    Q_PROPERTY(QString Htmlmappe READ Htmlmappe WRITE SetHtmlmappe)
    Q_PROPERTY(bool DataOn READ DataOn WRITE SetDataOn)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified)
    Q_PROPERTY(int Flytmode READ Flytmode WRITE SetFlytmode)

public:
    explicit TStruktur(QWidget *parent = nullptr);
    ~TStruktur() override;

    // The setters only store the value; nothing is reloaded or repainted.
    QString Strukturfile() const { return FStrukturfile; }
    void SetStrukturfile(const QString &value) { FStrukturfile = value; }
    QString Datafile() const { return FDatafile; }
    void SetDatafile(const QString &value) { FDatafile = value; }
    // The page folder, ending in "/".
    QString Infomappe() const { return FInfomappe; }
    void SetInfomappe(const QString &value) { FInfomappe = value; }
    QString Billedmappe() const { return FBilledmappe; }
    void SetBilledmappe(const QString &value) { FBilledmappe = value; }
    QString Htmlmappe() const { return FHtmlmappe; }
    void SetHtmlmappe(const QString &value) { FHtmlmappe = value; }
    // Node data are read when the tree is loaded.
    bool DataOn() const { return FDataOn; }
    void SetDataOn(bool value) { FDataOn = value; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    int Flytmode() const { return FFlytmode; }
    void SetFlytmode(int value) { FFlytmode = TNodeAttachMode(value); }

    // The pictures that the image digits choose from.
    void SetImages(const QList<QIcon> &images) { m_images = images; }

    // Loads the topic tree file and, with DataOn, the topic data file. False
    // when the topic tree file does not exist (the tree is then empty) or
    // cannot be loaded (a message says why, and the tree is empty; no save
    // is made until a load succeeds).
    bool HentStruktur();
    // The pre-order position of the selected node; -1 when none is.
    int getTheSelectedIndex() const;

    // Every node, in pre-order.
    QList<QTreeWidgetItem *> Nodes() const;
    // Whether the node holds a data line, the line itself, and its page
    // name (the line without its image digit).
    static bool HasData(const QTreeWidgetItem *node);
    static QString NodeData(const QTreeWidgetItem *node);
    static QString PageName(const QTreeWidgetItem *node);
    static int ImageIndex(const QTreeWidgetItem *node);

    // The encoding the topic tree file was read in; the tree is written in it.
    TextFile::Encoding Encoding() const { return m_encoding; }

    // The editing half, for whoever edits a help book; the information
    // window keeps its tree read-only and calls none of it.

    // Writes the topic data file (with DataOn) and then the topic tree file.
    // False, with nothing written, without their paths; False with a message
    // when a write fails, the files left as they were, and so after a load
    // that failed on a topic tree file that is there but cannot be loaded.
    bool GemStruktur();
    // Adds a node by Flytmode against the selected node (else the first),
    // or changes the selected node. With DataOn its data is the image index
    // followed by the page name; an index that is no single digit changes
    // nothing. Then the whole tree is sorted, or saved, or marked modified.
    void NyNode(const QString &tekst, const QString &side, int billede, bool sorter, bool gem);
    void RedigerNode(const QString &tekst, const QString &side, int billede, bool sorter, bool gem);
    // Deletes the selected node with its subtree; its page and its
    // children's pages go to the trash. Nothing is saved.
    void SletNode();
    // Sends the file to the desktop's trash; True when it got there.
    bool FileDeleteRB(const QString &filnavn);

    // The selected node's page name; empty without DataOn or data.
    QString SelectedData() const;
    // Selects the first node (pre-order) whose page name is the file name
    // without its folder and last extension; True when the selection
    // changed. Only with DataOn.
    bool setSelected(const QString &filnavn);
    // The text of that node, which is selected too; empty without a match.
    QString getNodeTekst(const QString &filnavn);
    // Infomappe, "/", the parent's text and the node's text, ".", the
    // extension; empty without a selection.
    QString InfoFilnavn(const QString &extension) const;

    // A drag-move, in viewport coordinates: MusDown starts one on any node
    // but the first (or cancels one in progress), MusUp moves the dragged
    // node by Flytmode against the node under the mouse, or before the
    // first node of the tree when foerst is set.
    void MusDown(int X, int Y);
    void MusUp(int X, int Y, bool foerst);

    // A drag-move of the editing half is in progress, and its two nodes.
    bool MouseDown = false;
    QTreeWidgetItem *NodeDown = nullptr;
    QTreeWidgetItem *NodeUp = nullptr;

private:
    bool loadTree(const QStringList &lines, int *badLine);
    void setImage(QTreeWidgetItem *node, int index);
    QTreeWidgetItem *selectedNode() const;
    QTreeWidgetItem *nodeOfPage(const QString &filnavn) const;
    void setNode(QTreeWidgetItem *node, const QString &side, int billede);
    void moveNode(QTreeWidgetItem *node, QTreeWidgetItem *anchor, TNodeAttachMode mode);
    void afterChange(bool sorter, bool gem);
    void DeleteDataFile(QTreeWidgetItem *node);
    void cancelDrag();

    QString FStrukturfile;
    QString FDatafile;
    QString FInfomappe;
    QString FBilledmappe;
    QString FHtmlmappe;
    bool FDataOn = false;
    bool FModified = false;
    TNodeAttachMode FFlytmode = naAdd;
    // The last load met a topic tree file it could not load.
    bool m_loadFailed = false;

    QList<QIcon> m_images;
    TextFile::Encoding m_encoding = TextFile::Encoding::Ansi;
};
