// The commands of the main window: loading, new trees, editing, designing,
// charts, saving, the progress log and leaving.
#include <QGuiApplication>
#include <QMenu>
#include <QSessionManager>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "FailingDisks.h"
#include "MainWindowFixture.h"
#include "TreeEditorCommand.h"

namespace {

const QString kTreeFilters[] = {QStringLiteral("Tree Files (Tree*.txt) (tree*.txt)"),
                                QStringLiteral("All Text Files (*.txt) (*.txt)"), QStringLiteral("All Files (*.*) (*)")};

// Popup menus that also note the items each menu offered.
class ItemRecordingMenus : public ScriptedMenuExec {
public:
    QList<QStringList> offered;
    QAction* exec(QMenu& menu, const QPoint& at) override {
        QStringList items;
        for (QAction* a : menu.actions()) items << a->text();
        offered << items;
        return ScriptedMenuExec::exec(menu, at);
    }
};

// ---- Browse and Open Tree

TEST_F(MainWindowTest, BrowseAsksForATreeFileAndLoadsItFromItsFolder) {
    const QString tree = writeSmallTree(QStringLiteral("trees/TreeSmall.txt"));
    window->SetOutputFile(dir.filePath("old.html"));
    dialogs.choose(tree);
    window->cmdBrowse_Click();

    ASSERT_EQ(dialogs.requests.size(), 1);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, "Select Tree Definition File");
    EXPECT_EQ(r.directory, startFolder);
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(r.nameFilters, QStringList(std::begin(kTreeFilters), std::end(kTreeFilters)));
    EXPECT_EQ(r.defaultSuffix, "txt");
    EXPECT_EQ(treeFileBox(), tree);
    EXPECT_EQ(QDir::currentPath(), dir.filePath("trees"));
    ASSERT_NE(window->tree(), nullptr);
    EXPECT_EQ(window->tree()->GetPersons().count(), 2);
    EXPECT_FALSE(enabled("cmdView"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(MainWindowTest, BrowseCancelledEndsSilently) {
    dialogs.cancel();
    window->cmdBrowse_Click();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(window->tree(), nullptr);
}

TEST_F(MainWindowTest, UnsavedQuestionsOfTheLoadingCommands) {
    struct Case {
        const char* command;
        void (FormSVG::*handler)();
        QString question;
    };
    const Case cases[] = {
        {"Browse", &FormSVG::cmdBrowse_Click, FormSVG::kLoadQuestion},
        {"Open Tree", &FormSVG::mnuOpenTree_Click, FormSVG::kLoadQuestion},
        {"New Tree", &FormSVG::mnuNewTree_Click, FormSVG::kNewQuestion},
        {"Edit", &FormSVG::cmdEdit_Click, FormSVG::kEditQuestion},
    };
    EXPECT_EQ(FormSVG::kLoadQuestion, "You may have left unsaved changes in this tree. Are you sure you want to load "
                                      "a new tree definition file?");
    EXPECT_EQ(FormSVG::kNewQuestion, "You may have left unsaved changes in this tree. Are you sure you want to start "
                                     "a new tree definition file?");
    EXPECT_EQ(FormSVG::kEditQuestion, "You may have left unsaved changes in this tree. Are you sure you want to edit "
                                      "the original tree definition file now?");
    load(writeSmallTree());
    changeTree();
    ASSERT_TRUE(window->tree()->IsUnsaved());
    for (const Case& c : cases) {
        boxes.shown.clear();
        boxes.answers.push_back(QMessageBox::No);
        SVGTree* before = window->tree();
        (window.get()->*c.handler)();
        ASSERT_EQ(boxes.shown.size(), 1) << c.command;
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Question);
        EXPECT_EQ(boxes.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(boxes.shown[0].text, c.question) << c.command;
        EXPECT_EQ(window->tree(), before) << c.command;
        EXPECT_TRUE(window->tree()->IsUnsaved()) << c.command;
    }
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(MainWindowTest, BrowseAnsweredYesThenCancelledKeepsTheTreeUnsavedAndClosesTheDesigner) {
    QWidget designer;
    designer.setObjectName("FormGrid");
    designer.show();
    QWidget manager;
    manager.setObjectName("FormViewpoints");
    manager.show();
    load(writeSmallTree());
    changeTree();
    SVGTree* before = window->tree();

    boxes.answers.push_back(QMessageBox::Yes);
    dialogs.cancel();
    window->cmdBrowse_Click();
    EXPECT_EQ(window->tree(), before);
    EXPECT_TRUE(window->tree()->IsUnsaved());
    EXPECT_FALSE(designer.isVisible());
    EXPECT_FALSE(manager.isVisible());
    EXPECT_EQ(boxes.shown.size(), 1);

    // Yes and a file: the old tree is given up and the new one loaded.
    const QString other = writeSmallTree(QStringLiteral("TreeOther.txt"));
    boxes.answers.push_back(QMessageBox::Yes);
    dialogs.choose(other);
    std::shared_ptr<SVGTree> old = window->treeShared();
    window->cmdBrowse_Click();
    EXPECT_FALSE(old->IsUnsaved());
    EXPECT_EQ(treeFileBox(), other);
}

// ---- New Tree

TEST_F(MainWindowTest, NewTreeReplacesTheFileWithAnEmptyTreeAndLoadsIt) {
    const QString file = writeSmallTree(QStringLiteral("TreeNew.txt"));
    QWidget designer;
    designer.setObjectName("FormGrid");
    designer.show();
    window->SetOutputFile(dir.filePath("old.html"));
    dialogs.choose(file);
    window->mnuNewTree_Click();

    ASSERT_EQ(dialogs.requests.size(), 1);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_TRUE(r.save);
    EXPECT_TRUE(r.confirmOverwrite);
    EXPECT_EQ(r.title, "Select New Tree Definition File");
    EXPECT_EQ(r.nameFilters, QStringList(std::begin(kTreeFilters), std::end(kTreeFilters)));
    EXPECT_EQ(r.defaultSuffix, "txt");
    EXPECT_EQ(readFile(file), QByteArray("\xEF\xBB\xBFH \r\n"));
    EXPECT_TRUE(logHas(QStringLiteral("Creating new tree definition file: ") + file));
    ASSERT_NE(window->tree(), nullptr);
    EXPECT_EQ(window->tree()->GetPersons().count(), 0);
    EXPECT_EQ(treeFileBox(), file);
    EXPECT_EQ(QDir::currentPath(), dir.path());
    EXPECT_FALSE(enabled("cmdView"));
    EXPECT_TRUE(enabled("cmdProcess"));
    EXPECT_TRUE(designer.isVisible());
}

TEST_F(MainWindowTest, NewTreeAnsweredYesThenCancelledKeepsTheTreeUnsaved) {
    load(writeSmallTree());
    changeTree();
    boxes.answers.push_back(QMessageBox::Yes);
    dialogs.cancel();
    window->mnuNewTree_Click();
    EXPECT_TRUE(window->tree()->IsUnsaved());
    EXPECT_EQ(boxes.shown.size(), 1);
}

// ---- Edit

class EditorScript {
public:
    // An editor that appends a person to the file it is given.
    explicit EditorScript(const QString& folder) : path(folder + "/fake-editor") {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nprintf 'P zed=m(3,1):Zed|Z|\\n' >> \"$1\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        previous = qgetenv("SVG_EDITOR");
        qputenv("SVG_EDITOR", path.toLocal8Bit());
    }
    ~EditorScript() { qputenv("SVG_EDITOR", previous); }
    const QString path;

private:
    QByteArray previous;
};

TEST_F(MainWindowTest, EditWaitsForTheEditorAndLoadsTheFileAgain) {
    const QString tree = writeSmallTree(QStringLiteral("my trees/TreeEdit.txt"));
    load(tree);
    window->SetOutputFile(dir.filePath("chart.html"));
    QWidget designer;
    designer.setObjectName("FormGrid");
    designer.show();
    EditorScript editor(dir.path());

    window->cmdEdit_Click();
    EXPECT_TRUE(logHas(QStringLiteral("Editing tree definition file: ") + tree + " using " + editor.path));
    EXPECT_FALSE(designer.isVisible());
    ASSERT_NE(window->tree(), nullptr);
    EXPECT_EQ(window->tree()->GetPersons().count(), 3);
    EXPECT_FALSE(enabled("cmdView"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(MainWindowTest, EditWithAnEditorThatCannotStartReportsAndKeepsTheTree) {
    load(writeSmallTree());
    SVGTree* before = window->tree();
    const QByteArray previous = qgetenv("SVG_EDITOR");
    qputenv("SVG_EDITOR", QFile::encodeName(dir.filePath("no-such-editor")));
    window->cmdEdit_Click();
    qputenv("SVG_EDITOR", previous);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(window->tree(), before);
}

TEST(TreeEditorCommandTest, SettingFirstThenKnownEditorsOnTheSearchPath) {
    QTemporaryDir empty, some, both;
    auto addProgram = [](const QTemporaryDir& folder, const char* name) {
        QFile f(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    };
    addProgram(some, "kate");
    addProgram(both, "leafpad");
    addProgram(both, "gedit");

    EXPECT_EQ(treeEditorCommand(" myedit -w ", {empty.path()}), "myedit -w");
    EXPECT_EQ(treeEditorCommand("", {some.path()}), "kate --block");
    EXPECT_EQ(treeEditorCommand("  ", {both.path()}), "gedit --wait");
    try {
        treeEditorCommand("", {empty.path()});
        ADD_FAILURE() << "no error for a missing editor";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description.contains("SVG_EDITOR")) << e.description.toStdString();
    }
}

// ---- Design, Process, View

const QByteArray kViewpointTree =
    "H Title=Views,Viewpoints=True\nP ann=f(1,1):Ann|A|\nP bob=m(2,1):Bob|B|\n\nV first=First view|2,1\n\n"
    "V second=Second view|2,1\n";

TEST_F(MainWindowTest, DesignWithViewpointsOffersThemInAPopupMenu) {
    ItemRecordingMenus recording;
    ScopedService<MenuExec> installRecording{recording};
    load(writeTree("TreeViews.txt", kViewpointTree));
    window->SetOutputFile(dir.filePath("chart.html"));

    recording.dismiss();
    window->cmdDesign_Click();
    ASSERT_EQ(recording.offered.size(), 1);
    EXPECT_EQ(recording.offered[0], QStringList({"(Full Tree)", "First view", "Second view"}));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(enabled("cmdView"));

    recording.choose("Second view");
    window->cmdDesign_Click();
    recording.choose("(Full Tree)");
    window->cmdDesign_Click();
    EXPECT_EQ(calls, QStringList({"design second", "design "}));
    EXPECT_FALSE(enabled("cmdView"));
}

TEST_F(MainWindowTest, ViewIsEnabledExactlyWhileAChartExists) {
    EXPECT_FALSE(enabled("cmdView"));
    const QString tree = writeSmallTree();
    load(tree);
    EXPECT_FALSE(enabled("cmdView"));

    window->cmdProcess_Click();
    EXPECT_TRUE(enabled("cmdView"));
    EXPECT_EQ(window->GetOutputFile(), dir.filePath("chart.html"));
    window->cmdView_Click();
    EXPECT_TRUE(logHas(QStringLiteral("Viewing output file in browser: ") + dir.filePath("chart.html")));

    window->cmdDesign_Click();
    EXPECT_FALSE(enabled("cmdView"));
    window->cmdProcess_Click();
    EXPECT_TRUE(enabled("cmdView"));

    // A failing run is reported and leaves the last chart as it was.
    window->peers().processTree = [](const ChartRunRequest&) -> QString {
        throw AppError(kErrorBase + 527, "WriteOutput", "I/O error: disk full");
    };
    window->cmdProcess_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "I/O error: disk full");
    EXPECT_TRUE(enabled("cmdView"));

    dialogs.choose(tree);
    window->cmdBrowse_Click();
    EXPECT_FALSE(enabled("cmdView"));
    window->cmdView_Click();
    EXPECT_EQ(calls, QStringList({"process " + tree, "open " + dir.filePath("chart.html"), "design ",
                                  "process " + tree}));
}

TEST_F(MainWindowTest, ProcessHandsTheRunTheTreeAndTheProgramsParts) {
    load(writeSmallTree());
    SVGTree* seenTree = nullptr;
    QString seenFolder;
    Reporter* seenReporter = nullptr;
    window->peers().processTree = [&](const ChartRunRequest& run) {
        seenTree = &run.tree;
        seenFolder = run.dataFolder;
        seenReporter = &run.reporter;
        return QString("x.svg");
    };
    window->cmdProcess_Click();
    EXPECT_EQ(seenTree, window->tree());
    EXPECT_EQ(seenFolder, QStringLiteral(KV_SOURCE_DIR "/share"));
    EXPECT_EQ(seenReporter, &window->reporter());
    EXPECT_EQ(window->GetOutputFile(), "x.svg");

    window->peers().processTree = nullptr;
    window->SetOutputFile("");
    window->cmdProcess_Click();
    EXPECT_FALSE(enabled("cmdView"));
    EXPECT_TRUE(logHas("Writing charts is not available in this version of Kvora"));
}

// ---- Save, Save As

TEST_F(MainWindowTest, SaveWritesTheTreeToItsFile) {
    const QString tree = writeSmallTree();
    load(tree);
    changeTree();
    window->mnuSave_Click();
    EXPECT_FALSE(window->tree()->IsUnsaved());
    EXPECT_TRUE(readFile(tree).contains("P cid=m(3,1):Cid"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Save on a full disk leaves the tree file as it was and tells the user why;
// the tree stays unsaved, and saves once there is room again.
TEST_F(MainWindowTest, SaveOnAFullDiskLeavesTheFileAndSaysWhy) {
    SmallFileSystem disk;
    if (!disk.unavailable().isEmpty()) GTEST_SKIP() << "No small full disk: " << disk.unavailable().toStdString();
    const QString tree = disk.path("TreeSmall.txt");
    const QByteArray old = "H Title=Small\nP ann=f(1,1):Ann|Ann|\nP bob=m(2,1):Bob|Bob|\n";
    {
        QFile f(tree);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    load(tree);
    changeTree();
    disk.leaveFree(0);

    boxes.answers.push_back(QMessageBox::Ok);
    window->mnuSave_Click();
    const QString why = "I/O error: Unable to write file " + tree + ": No space left on device";
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, why);
    EXPECT_TRUE(logHas(why));
    EXPECT_EQ(readFile(tree), old);
    EXPECT_TRUE(window->tree()->IsUnsaved());

    QFile::remove(disk.path("filler"));
    window->mnuSave_Click();
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(readFile(tree).contains("P cid=m(3,1):Cid"));
    EXPECT_FALSE(window->tree()->IsUnsaved());
}

// A tree that did not load in full (reading stopped at an unknown record, or
// the load failed) is never written over its file: Save says why and offers
// Save As, which may write any other file.
TEST_F(MainWindowTest, SaveLeavesAFileThatDidNotLoadInFullAsItWas) {
    struct Case {
        const char* what;
        QByteArray content;
        bool loads;
    };
    const QList<Case> cases = {
        {"a stray line half-way", "H Title=Cut\nP ann=f(1,1):Ann|A|\nZ what is this\nP bob=m(2,1):Bob|B|\n", true},
        {"an error half-way", "H Title=Bad\nP ann=f(1,1):Ann|A|\nP bob=q(2,1):Bob|B|\nP cat=f(3,1):Cat|C|\n", false},
        // Its first line is an unknown record: the reading stops there.
        {"a GEDCOM file opened as a tree", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Smith/\n0 TRLR\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tree = writeTree("TreeCut.txt", c.content);
        const QString other = dir.filePath("TreeOther.txt");
        QFile::remove(other);
        boxes.answers.push_back(QMessageBox::Ok);  // the warning or error of the load
        EXPECT_EQ(window->LoadTreeFile(tree), c.loads);
        ASSERT_TRUE(window->tree()->IsIncompletelyLoaded());
        changeTree();
        boxes.shown.clear();
        dialogs.requests.clear();

        // Save says why and offers Save As; No leaves everything as it was.
        boxes.answers.push_back(QMessageBox::No);
        window->mnuSave_Click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "The tree definition file " + tree + FormSVG::kIncompleteSaveQuestion);
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Question);
        EXPECT_TRUE(dialogs.requests.isEmpty());
        EXPECT_EQ(readFile(tree), c.content);

        // Save As onto the same file is refused too.
        boxes.answers.push_back(QMessageBox::Yes);
        dialogs.choose(tree);
        boxes.answers.push_back(QMessageBox::Ok);
        window->mnuSave_Click();
        ASSERT_EQ(boxes.shown.size(), 3);
        EXPECT_TRUE(boxes.shown[2].text.contains("was not loaded in full")) << boxes.shown[2].text.toStdString();
        EXPECT_EQ(readFile(tree), c.content);

        // Save As to another file writes it; Save then writes there.
        boxes.answers.push_back(QMessageBox::Yes);
        dialogs.choose(other);
        window->mnuSave_Click();
        EXPECT_EQ(boxes.shown.size(), 4);
        EXPECT_EQ(treeFileBox(), other);
        EXPECT_TRUE(readFile(other).contains("P cid=m(3,1):Cid"));
        EXPECT_FALSE(window->tree()->IsIncompletelyLoaded());
        window->tree()->NewPerson("dan", "Dan", "", 4, 1, "m", false, "", false);
        window->mnuSave_Click();
        EXPECT_EQ(boxes.shown.size(), 4);
        EXPECT_TRUE(readFile(other).contains("P dan=m(4,1):Dan"));
        EXPECT_EQ(readFile(tree), c.content);
        boxes.shown.clear();
    }
}

// Process writes the chart of the file the box names: a file other than the
// loaded one is loaded first, asking about unsaved changes as Open Tree does.
TEST_F(MainWindowTest, ProcessLoadsTheFileTheBoxNames) {
    const QString first = writeSmallTree();
    const QString second = writeTree("TreeSecond.txt", "H Title=Second\nP zoe=f(1,1):Zoe|Zoe|\n");
    load(first);
    window->cmdProcess_Click();
    ASSERT_TRUE(enabled("cmdView"));
    changeTree();

    // Typing another name takes the chart away from View.
    auto* box = control<QLineEdit>("txtTreeFile");
    box->clear();
    QTest::keyClicks(box, second);
    EXPECT_FALSE(enabled("cmdView"));

    boxes.answers.push_back(QMessageBox::No);
    window->cmdProcess_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, FormSVG::kLoadQuestion);
    EXPECT_EQ(window->tree()->GetTreeFile(), first);

    boxes.answers.push_back(QMessageBox::Yes);
    window->cmdProcess_Click();
    EXPECT_EQ(window->tree()->GetTreeFile(), second);
    EXPECT_TRUE(window->tree()->GetPersons().contains("zoe"));
    EXPECT_EQ(calls, QStringList({"process " + first, "process " + second}));
    EXPECT_TRUE(enabled("cmdView"));
    EXPECT_FALSE(readFile(first).contains("cid"));

    // A box naming a file that cannot be loaded writes no chart.
    box->setText(dir.filePath("TreeMissing.txt"));
    boxes.answers.push_back(QMessageBox::Ok);
    window->cmdProcess_Click();
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(MainWindowTest, SaveAsShowsTheNewFileOrNothingWhenCancelled) {
    const QString tree = writeSmallTree();
    load(tree);
    dialogs.cancel();
    window->mnuSaveAs_Click();
    EXPECT_EQ(treeFileBox(), tree);
    EXPECT_TRUE(boxes.shown.isEmpty());

    const QString copy = dir.filePath("TreeCopy.txt");
    dialogs.choose(copy);
    window->mnuSaveAs_Click();
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_TRUE(dialogs.requests[1].save);
    EXPECT_TRUE(dialogs.requests[1].confirmOverwrite);
    EXPECT_EQ(dialogs.requests[1].title, "Select New Tree Definition File");
    EXPECT_EQ(treeFileBox(), copy);
    EXPECT_TRUE(readFile(copy).contains("P ann=f(1,1):Ann"));
}

// ---- Export As GEDCOM file

TEST_F(MainWindowTest, ExportProposesANameFromTheTitle) {
    EXPECT_EQ(FormSVG::gedcomFileNameFor("Smith"), "TreeSmith.ged");
    EXPECT_EQ(FormSVG::gedcomFileNameFor("Tree of Smiths"), "Tree of Smiths.ged");
    EXPECT_EQ(FormSVG::gedcomFileNameFor("tree smith"), "tree smith.ged");

    load(writeSmallTree());
    QString exported;
    window->peers().exportToGedcom = [&](SVGTree&, const QString& file) { exported = file; };
    dialogs.choose(dir.filePath("out.ged"));
    window->mnuExportToGEDCOM_Click();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].fileName, "TreeSmall.ged");
    EXPECT_EQ(dialogs.requests[0].title, "Select New GEDCOM File");
    EXPECT_EQ(dialogs.requests[0].nameFilters, QStringList({"GEDCOM Files (*.ged) (*.ged)", "All Files (*.*) (*)"}));
    EXPECT_TRUE(dialogs.requests[0].confirmOverwrite);
    EXPECT_EQ(exported, dir.filePath("out.ged"));
}

// ---- Save Progress Messages

TEST_F(MainWindowTest, SaveProgressMessagesWritesAllLinesOrTheSelectedOnes) {
    window->mnuSaveProgressMsgs_Click();
    EXPECT_TRUE(dialogs.requests.isEmpty());

    window->reporter().logLine("first line");
    window->reporter().logLine("second line", LogColour::Red);
    window->reporter().logLine("third line");
    const QString all = dir.filePath("all.txt");
    dialogs.choose(all);
    window->mnuSaveProgressMsgs_Click();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, "Select New Text File For Messages");
    EXPECT_EQ(dialogs.requests[0].nameFilters, QStringList({"Text Files (*.txt) (*.txt)", "All Files (*.*) (*)"}));
    EXPECT_TRUE(dialogs.requests[0].confirmOverwrite);
    EXPECT_EQ(readFile(all), QByteArray("\xEF\xBB\xBF" "first line\r\nsecond line\r\nthird line\r\n"));

    QTextEdit* log = control<QTextEdit>("txtData");
    QTextCursor cursor(log->document());
    cursor.setPosition(14);  // inside "second line"
    cursor.setPosition(16, QTextCursor::KeepAnchor);
    log->setTextCursor(cursor);
    const QString part = dir.filePath("part.txt");
    dialogs.choose(part);
    window->mnuSaveProgressMsgs_Click();
    EXPECT_EQ(readFile(part), QByteArray("\xEF\xBB\xBF" "second line\r\n"));

    cursor.setPosition(3);
    cursor.setPosition(12, QTextCursor::KeepAnchor);  // from "first" up to the "s" of "second"
    log->setTextCursor(cursor);
    dialogs.choose(part);
    window->mnuSaveProgressMsgs_Click();
    EXPECT_EQ(readFile(part), QByteArray("\xEF\xBB\xBF" "first line\r\nsecond line\r\n"));
}

TEST_F(MainWindowTest, LogLinesAreFoundByCharacterPosition) {
    window->reporter().logLine("ab");
    window->reporter().logLine("cdef");
    EXPECT_EQ(window->iLineCount(), 3);  // two lines and the empty one after the last line end
    EXPECT_EQ(window->iLineFromChar(-1), -1);
    EXPECT_EQ(window->iLineFromChar(2), 0);
    EXPECT_EQ(window->iLineFromChar(3), 1);
    EXPECT_EQ(window->iLineIndex(1), 3);
    EXPECT_EQ(window->iLineIndex(-2), -1);
    EXPECT_EQ(window->iLineLength(4), 4);
    EXPECT_EQ(window->sLineAtChar(5), "cdef");
    int start = 0, end = 0;
    window->GetLineExtent(4, start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 7);
    for (auto call : {std::function<void()>([&] { window->iLineLength(-1); }),
                      std::function<void()>([&] { window->sLineAtChar(-1); }),
                      std::function<void()>([&] { window->GetLineExtent(-2, start, end); })}) {
        try {
            call();
            ADD_FAILURE() << "no error for a negative position";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, 5);
        }
    }
}

// ---- Tools menu

TEST_F(MainWindowTest, ManageViewpointsIsOfferedOnlyForTreesUsingViewpoints) {
    QMenu* tools = control<QMenu>("mnuTools");
    Q_EMIT tools->aboutToShow();
    EXPECT_FALSE(enabled("mnuViewpointManagement"));
    load(writeTree("TreeNoViews.txt", "H Viewpoints=False\nV first=First view|2,1\n"));
    Q_EMIT tools->aboutToShow();
    EXPECT_FALSE(enabled("mnuViewpointManagement"));
    load(writeTree("TreeViews.txt", kViewpointTree));
    Q_EMIT tools->aboutToShow();
    EXPECT_TRUE(enabled("mnuViewpointManagement"));
}

// ---- Exit and the close box

TEST_F(MainWindowTest, ExitSavesUnsavedChangesWithoutAskingAndCloses) {
    window->show();
    const QString tree = writeSmallTree();
    load(tree);
    changeTree();
    bool closed = false;
    QObject::connect(window.get(), &FormSVG::windowClosed, [&] { closed = true; });
    window->cmdExit_Click();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(readFile(tree).contains("P cid=m(3,1):Cid"));
}

TEST_F(MainWindowTest, ExitWithAFailingSaveReportsAndStaysOpen) {
    window->show();
    load(writeSmallTree());
    window->tree()->GetPersons().value("ann")->SetText("two\nlines");
    window->tree()->SetUnsaved(true);
    window->mnuExit_Click();
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->tree()->IsUnsaved());
}

TEST_F(MainWindowTest, ExitAsksBeforeLeavingATreeThatDidNotLoadInFull) {
    window->show();
    const QByteArray content = "H Title=Cut\nP ann=f(1,1):Ann|A|\nZ what is this\nP bob=m(2,1):Bob|B|\n";
    const QString tree = writeTree("TreeCut.txt", content);
    boxes.answers.push_back(QMessageBox::Ok);  // the unknown record's warning
    window->LoadTreeFile(tree);
    ASSERT_TRUE(window->tree()->IsIncompletelyLoaded());
    changeTree();
    boxes.shown.clear();

    boxes.answers.push_back(QMessageBox::No);
    window->cmdExit_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, FormSVG::kCloseQuestion);
    EXPECT_TRUE(window->isVisible());

    boxes.answers.push_back(QMessageBox::Yes);
    window->cmdExit_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(readFile(tree), content);
}

// The end of the desktop session is an Exit no one may be asked about: a tree
// loaded in full and unsaved is saved; one that did not load in full is not
// written over its file; a saved tree is not written again; a save that fails
// is logged. No box is shown in any case, and the window stays as it was.
TEST_F(MainWindowTest, SessionEndSavesATreeLoadedInFullWithoutAsking) {
    window->show();
    window->saveAtSessionEnd();  // no tree yet
    EXPECT_TRUE(boxes.shown.isEmpty());

    const QByteArray full = "H Title=Small\nP ann=f(1,1):Ann|Ann|\nP bob=m(2,1):Bob|Bob|\n";
    const QByteArray cut = "H Title=Cut\nP ann=f(1,1):Ann|A|\nZ what is this\nP bob=m(2,1):Bob|B|\n";
    enum class Edit { None, NewPerson, Unsavable };
    struct Case {
        const char* what;
        QByteArray content;
        Edit edit;
        bool written;
        const char* logged;  // the log's last line starts so; null: not checked
    };
    const QList<Case> cases = {
        {"unsaved, loaded in full", full, Edit::NewPerson, true, "Saving changes to tree definition file: "},
        {"unsaved, not loaded in full", cut, Edit::NewPerson, false, "The session is ending: the changes were not"},
        {"saved", full, Edit::None, false, nullptr},
        {"unsaved, failing to save", full, Edit::Unsavable, false, "The tree cannot be saved: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tree = writeTree("TreeSession.txt", c.content);
        boxes.answers.push_back(QMessageBox::Ok);  // the unknown record's warning, when there is one
        window->LoadTreeFile(tree);
        boxes.answers.clear();
        if (c.edit == Edit::NewPerson) changeTree();
        if (c.edit == Edit::Unsavable) {
            window->tree()->GetPersons().value("ann")->SetText("two\nlines");
            window->tree()->SetUnsaved(true);
        }
        const bool wasUnsaved = window->tree()->IsUnsaved();
        boxes.shown.clear();

        window->saveAtSessionEnd();
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_TRUE(window->isVisible());
        if (c.written) {
            EXPECT_TRUE(readFile(tree).contains("P cid=m(3,1):Cid"));
            EXPECT_FALSE(window->tree()->IsUnsaved());
        } else {
            EXPECT_EQ(readFile(tree), c.content);
            EXPECT_EQ(window->tree()->IsUnsaved(), wasUnsaved);
        }
        if (c.logged) {
            const QString last = logLines().last();
            EXPECT_TRUE(last.startsWith(QLatin1String(c.logged))) << last.toStdString();
        }
    }
}

// The program answers the session manager's request to save its work.
TEST_F(MainWindowTest, TheSessionManagersRequestToSaveReachesTheWindow) {
    auto* manager = qApp->findChild<QSessionManager*>();
    if (!manager) GTEST_SKIP() << "This Qt has no session manager";
    const QString tree = writeSmallTree();
    load(tree);
    changeTree();
    Q_EMIT qApp->commitDataRequest(*manager);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(readFile(tree).contains("P cid=m(3,1):Cid"));
    EXPECT_FALSE(window->tree()->IsUnsaved());
}

// What the end of the session leaves of a tree the window held changed: one
// that loaded in full is saved; one that did not is as its file had it, still
// unsaved, and the log says so once.
class SessionEndTest : public MainWindowTest {
protected:
    void expectEndOfSession(const QString& tree, const QByteArray& content, bool loadedInFull) {
        const QString notSaved = QStringLiteral("The session is ending: the changes were not saved, as the tree "
                                                "definition file ") +
                                 tree + QStringLiteral(" was not loaded in full");
        if (loadedInFull) {
            EXPECT_TRUE(readFile(tree).contains("P cid=m(3,1):Cid"));
            EXPECT_FALSE(window->tree()->IsUnsaved());
        } else {
            EXPECT_EQ(readFile(tree), content);
            EXPECT_TRUE(window->tree()->IsUnsaved());
        }
        EXPECT_EQ(logLines().count(notSaved), loadedInFull ? 0 : 1);
    }
};

// The end of the session as the session manager brings it: a request to save
// of the type it chose ("Global" asks to commit the data, "Local" to save the
// program's state only, "Both" both), or none, then the quit. The program
// asks nothing and ends; a tree loaded in full is saved, one that did not load
// in full is left as its file has it and a red line says so, once.
TEST_F(SessionEndTest, TheEndOfTheSessionClosesWithoutAQuestionWhateverWasAskedBefore) {
    auto* manager = qApp->findChild<QSessionManager*>();
    if (!manager) GTEST_SKIP() << "This Qt has no session manager";
    const QByteArray full = "H Title=Small\nP ann=f(1,1):Ann|Ann|\nP bob=m(2,1):Bob|Bob|\n";
    const QByteArray cut = "H Title=Cut\nP ann=f(1,1):Ann|A|\nZ what is this\nP bob=m(2,1):Bob|B|\n";
    enum Requests { None = 0, CommitData = 1, SaveState = 2 };
    const struct {
        const char* saveType;
        int requests;
    } saveTypes[] = {{"Global", CommitData}, {"Both", CommitData | SaveState}, {"Local", SaveState}, {"none", None}};
    for (const auto& type : saveTypes) {
        for (const bool loadedInFull : {true, false}) {
            SCOPED_TRACE(std::string(type.saveType) + (loadedInFull ? ", loaded in full" : ", not loaded in full"));
            window = std::make_unique<FormSVG>();
            window->setDataFolder(QStringLiteral(KV_SOURCE_DIR "/share"));
            window->show();
            const QByteArray content = loadedInFull ? full : cut;
            const QString tree = writeTree("TreeSession.txt", content);
            boxes.answers.push_back(QMessageBox::Ok);  // the unknown record's warning, when there is one
            window->LoadTreeFile(tree);
            boxes.answers.clear();
            changeTree();
            boxes.shown.clear();
            // A close box's question, were one asked, would be answered No.
            boxes.answers.push_back(QMessageBox::No);

            // The session manager's requests and the quit come from the event
            // loop, as they do from its connection; the quit goes the way the
            // session manager's request to die goes.
            bool stillOpen = false;
            QTimer::singleShot(0, qApp, [&] {
                if (type.requests & CommitData) Q_EMIT qApp->commitDataRequest(*manager);
                if (type.requests & SaveState) Q_EMIT qApp->saveStateRequest(*manager);
                QCoreApplication::quit();
                stillOpen = window->isVisible();
                if (stillOpen) QCoreApplication::exit(1);
            });
            QCoreApplication::exec();

            EXPECT_TRUE(boxes.shown.isEmpty());
            EXPECT_FALSE(stillOpen);
            EXPECT_FALSE(window->isVisible());
            expectEndOfSession(tree, content, loadedInFull);
        }
    }
}

// Boxes whose first showing comes with the session manager's quit, as when
// the session ends while a warning of the start-up waits for its OK.
class BoxesQuittingAtTheFirst : public ScriptedMessageBoxes {
public:
    QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override {
        if (shown.isEmpty()) QCoreApplication::quit();
        return ScriptedMessageBoxes::show(icon, text, buttons, defaultButton);
    }
};

// The session ends while the program starts: the start-up goes on to its end,
// then the program ends without showing its window, having saved (or not) as
// the end of the session does.
TEST_F(SessionEndTest, TheEndOfTheSessionDuringTheStartUpEndsTheProgramOnceItIsOver) {
    // A warning of the load: a deprecated record in a tree that loads in full,
    // an unknown one in a tree that does not.
    const QByteArray full = "H Title=Small\nP ann=f(1,1):Ann|Ann|\n_ <p>Notes</p>\nP bob=m(2,1):Bob|Bob|\n";
    const QByteArray cut = "H Title=Cut\nP ann=f(1,1):Ann|A|\nZ what is this\nP bob=m(2,1):Bob|B|\n";
    for (const bool loadedInFull : {true, false}) {
        SCOPED_TRACE(loadedInFull ? "loaded in full" : "not loaded in full");
        BoxesQuittingAtTheFirst quittingBoxes;
        ScopedService<MessageBoxes> installQuittingBoxes{quittingBoxes};
        window = std::make_unique<FormSVG>();
        window->setDataFolder(QStringLiteral(KV_SOURCE_DIR "/share"));
        // The designer opened with /D lays the tree out, which changes it.
        window->peers().openDesigner = [this](const std::shared_ptr<SVGTree>&, const QString&) { changeTree(); };
        const QByteArray content = loadedInFull ? full : cut;
        const QString tree = writeTree("TreeStart.txt", content);

        bool ended = false;
        QTimer::singleShot(0, qApp, [&] {
            window->Form_Load({tree, QStringLiteral("/D")});
            ended = window->EndIfSessionEnded();
            if (!ended) QCoreApplication::exit(1);
        });
        QCoreApplication::exec();

        EXPECT_TRUE(ended);
        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(quittingBoxes.shown.size(), 1);
        EXPECT_EQ(quittingBoxes.shown[0].icon, QMessageBox::Warning);
        expectEndOfSession(tree, content, loadedInFull);
    }
    // A program that starts and is not told to quit goes on.
    window = std::make_unique<FormSVG>();
    window->Form_Load({});
    EXPECT_FALSE(window->EndIfSessionEnded());
}

// A program quitting after its window closed (the close box answered Yes)
// does not save what the user chose to discard.
TEST_F(MainWindowTest, AQuitAfterTheCloseBoxDiscardedTheChangesSavesNothing) {
    window->show();
    const QString tree = writeSmallTree();
    load(tree);
    changeTree();
    boxes.answers.push_back(QMessageBox::Yes);
    ASSERT_TRUE(window->close());
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(readFile(tree).contains("cid"));
}

TEST_F(MainWindowTest, CloseBoxAsksOnlyForUnsavedChangesAndSavesNothing) {
    EXPECT_EQ(FormSVG::kCloseQuestion, "You may have left unsaved changes in this tree. Are you sure you want to "
                                       "discard them and leave Kvora?");
    window->show();
    const QString tree = writeSmallTree();
    load(tree);
    changeTree();

    boxes.answers.push_back(QMessageBox::No);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, FormSVG::kCloseQuestion);
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Question);
    EXPECT_TRUE(window->isVisible());

    boxes.answers.push_back(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(readFile(tree).contains("cid"));

    window->show();
    window->tree()->SetUnsaved(false);
    boxes.shown.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(MainWindowTest, CommandsWhosePeerIsMissingSayTheyAreNotAvailable) {
    window->peers() = MainWindowPeers{};
    load(writeTree("TreeViews.txt", kViewpointTree));
    menus.choose("(Full Tree)");
    window->cmdDesign_Click();
    window->mnuLoadGEDCOM_Click();
    window->mnuExportToGEDCOM_Click();
    for (const char* what : {"The Tree Designer", "The GEDCOM browser", "Export to GEDCOM"})
        EXPECT_TRUE(logHas(QLatin1String(what) + QStringLiteral(" is not available in this version of Kvora")))
            << what;
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
