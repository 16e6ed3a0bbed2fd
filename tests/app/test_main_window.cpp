/*
 * Tests the main window and its MainController. It covers the enabled states of start, stop, timer
 * and tray across a session, what happens when start, stop and close overlap, how failed refreshes
 * are reported, what the grid shows, and how the log pane and the close confirmation behave. Most
 * tests replace the worker dispatcher with RecordingDispatcher and the message boxes with
 * RecordingPrompts, whose callbacks call back into the controller mid-operation to test its
 * guards. One test runs the real MonitorDispatcher, with idle workers, to see their lines reach
 * the log pane.
 */
#include "RecordingPrompts.h"
#include "erp/ErpTestDatabase.h"

#include "app/LogPane.h"
#include "app/MainController.h"
#include "app/TF_Quintrel.h"
#include "app/TFormConfirmClose.h"
#include "app/TrayIcon.h"
#include "monitor/MonitorDispatcher.h"
#include "monitor/MonitorLog.h"
#include "monitor/WorkerDispatcher.h"

#include "common/Errors.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

// Records the ids of started resources and counts stop calls. failOn throws for one id, and the
// during hooks run inside start and stop so a test can call back into the controller at that
// moment.
struct RecordingDispatcher : WorkerDispatcher {
    QStringList started;
    int stops = 0;
    QString failOn;
    std::function<void()> duringStart;
    std::function<void()> duringStop;

    void startWorker(const std::shared_ptr<const TCnpj>& resource) override
    {
        // The throw comes before duringStart and before the append, so a failing resource is never
        // listed as started.
        if (resource->IdIntegracaoRecurso() == failOn)
            throw Error(QStringLiteral("conexão recusada"));
        if (duringStart)
            duringStart();
        started << resource->IdIntegracaoRecurso();
    }
    void stopAll() override
    {
        ++stops;
        if (duringStop)
            duringStop();
    }
};

// Stands in for the close confirmation: returns a preset choice and counts how often it was asked.
struct FixedAsker : CloseChoiceAsker {
    CloseChoice answer = CloseChoice::None;
    int asked = 0;
    CloseChoice askCloseChoice() override
    {
        ++asked;
        return answer;
    }
};

// The controller's loader captures this and loads resources through the fixture's connection,
// which the constructor opens before any test calls FormShow. Declaration order builds the
// connection before the controller.
struct WindowFixture {
    ErpTestDatabase erp;
    std::unique_ptr<ErpConnection> connection = erp.connection();
    RecordingPrompts prompts;
    RecordingDispatcher dispatcher;
    MainController controller{[this] { return loadResources(*connection); }, dispatcher, prompts, erp.dir.path()};

    WindowFixture() { connection->Open(); }

    // Dropping the table makes every later resource load fail with an error that names it, while
    // the rows already loaded stay in the controller.
    void breakResourceQuery() { erp.exec(QStringLiteral("drop table tavro_mat_estado")); }
};

// Expected flags for start enabled, stop enabled, timer running and in tray, given positionally in
// that order.
struct State {
    bool start;
    bool stop;
    bool timer;
    bool tray;
};

void expectState(const MainController& c, State expected, const char* where)
{
    EXPECT_EQ(c.startEnabled(), expected.start) << where;
    EXPECT_EQ(c.stopEnabled(), expected.stop) << where;
    EXPECT_EQ(c.Timer().isActive(), expected.timer) << where;
    EXPECT_EQ(c.inTray(), expected.tray) << where;
}

} // namespace

TEST(MainWindowStates, FollowTheStateTable)
{
    WindowFixture f;
    f.controller.FormShow();
    // The test database has two resources, ids 10 and 11, and they are started in that order.
    ASSERT_EQ(f.controller.FCNPJs().size(), 2u);
    expectState(f.controller, {true, false, false, false}, "idle after login");
    EXPECT_EQ(f.controller.Timer().interval(), 5000);

    f.controller.actStartExecute();
    EXPECT_EQ(f.dispatcher.started, (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    expectState(f.controller, {false, true, true, false}, "monitoring");

    // Minimising to the tray keeps the workers running: no stop is counted.
    EXPECT_EQ(f.controller.closeRequest(CloseChoice::MinimizeToTray), CloseDecision::HideToTray);
    expectState(f.controller, {false, true, true, true}, "in the tray");
    EXPECT_EQ(f.dispatcher.stops, 0);
    f.controller.actMostrarFormExecute();
    f.controller.FormShow();
    expectState(f.controller, {false, true, true, false}, "back from the tray");

    f.controller.actStopExecute();
    EXPECT_EQ(f.dispatcher.stops, 1);
    // After a stop the timer keeps running and only start is enabled again.
    expectState(f.controller, {true, false, true, false}, "stopped after monitoring");

    f.controller.actStartExecute();
    expectState(f.controller, {false, true, true, false}, "monitoring again");
    // With no choice the close is refused; Quit stops the workers, bringing the count to two.
    EXPECT_EQ(f.controller.closeRequest(CloseChoice::None), CloseDecision::Refuse);
    EXPECT_EQ(f.controller.closeRequest(CloseChoice::Quit), CloseDecision::Quit);
    EXPECT_EQ(f.dispatcher.stops, 2);
    EXPECT_TRUE(f.prompts.shown.empty());
}

TEST(MainWindowStates, StartWithoutResourcesChangesNothing)
{
    WindowFixture f;
    f.erp.exec(QStringLiteral("delete from tavro_mat_integracao_recurso"));
    f.controller.FormShow();
    f.controller.actStartExecute();
    // With no resources, start leaves every flag as it was, and the timer stays off.
    expectState(f.controller, {true, false, false, false}, "empty list");
    EXPECT_TRUE(f.dispatcher.started.isEmpty());
}

TEST(MainWindowStates, FailingResourceEndsTheStartAndLeavesOnlyStop)
{
    WindowFixture f;
    f.controller.FormShow();
    f.dispatcher.failOn = QStringLiteral("10");
    f.controller.actStartExecute();
    EXPECT_TRUE(f.dispatcher.started.isEmpty());
    EXPECT_EQ(f.prompts.texts(), QStringList{QStringLiteral("conexão recusada")});
    // The failure ends the start before any resource is recorded and leaves only stop enabled,
    // with the timer off.
    expectState(f.controller, {false, true, false, false}, "after a failed start");
    f.controller.actStopExecute();
    expectState(f.controller, {true, false, false, false}, "stopped");
}

TEST(MainWindowStates, CloseDuringStopDoesNotStopTwice)
{
    WindowFixture f;
    f.controller.FormShow();
    f.controller.actStartExecute();
    CloseDecision during = CloseDecision::Quit;
    // A close requested while stop is running is refused, and the stop is not run a second time.
    f.dispatcher.duringStop = [&] { during = f.controller.closeRequest(CloseChoice::Quit); };
    f.controller.actStopExecute();
    EXPECT_EQ(f.dispatcher.stops, 1);
    EXPECT_EQ(during, CloseDecision::Refuse);
}

TEST(MainWindowStates, StopAndCloseDuringStartAreIgnored)
{
    WindowFixture f;
    FixedAsker asker;
    asker.answer = CloseChoice::Quit;
    TF_Quintrel window(f.controller, f.prompts);
    window.setCloseAsker(&asker);
    window.show();
    bool closed = true;
    CloseDecision during = CloseDecision::Quit;
    // While start is running, stop is ignored, the window refuses to close without asking, and a
    // direct close request is refused; the start then completes normally.
    f.dispatcher.duringStart = [&] {
        window.actStop->trigger();
        closed = window.close();
        during = f.controller.closeRequest(CloseChoice::Quit);
    };
    window.actStart->trigger();
    EXPECT_EQ(f.dispatcher.started, (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(f.dispatcher.stops, 0);
    EXPECT_FALSE(closed);
    EXPECT_EQ(asker.asked, 0);
    EXPECT_EQ(during, CloseDecision::Refuse);
    expectState(f.controller, {false, true, true, false}, "monitoring after the start");

    // Cleared so the second stop runs without calling back into the controller.
    f.dispatcher.duringStart = nullptr;
    window.actStop->trigger();
    EXPECT_EQ(f.dispatcher.stops, 1);
}

TEST(MainWindowRefresh, FailingTickShowsOneBoxAtATimeAndKeepsTheGrid)
{
    WindowFixture f;
    f.controller.FormShow();
    f.breakResourceQuery();
    int nestedTicks = 0;
    f.prompts.whileOpen = [&](const RecordingPrompts::Shown&) {
        // Timers keep firing inside the open box's event loop.
        for (; nestedTicks < 5; ++nestedTicks)
            f.controller.TimerTimer();
    };
    // One failing tick plus five ticks while its box is open give a single box, and the grid keeps
    // its two rows. Once the box is closed, the next failing tick shows a second box.
    f.controller.TimerTimer();
    EXPECT_EQ(f.prompts.shown.size(), 1u);
    EXPECT_EQ(f.controller.gridModel().rowCount(), 2);
    f.prompts.whileOpen = nullptr;
    f.controller.TimerTimer();
    EXPECT_EQ(f.prompts.shown.size(), 2u);
    EXPECT_TRUE(f.prompts.shown[0].text.contains(QStringLiteral("tavro_mat_estado")));
}

TEST(MainWindowRefresh, FailingShowStopsBeforeClearingTheLogAndReplacingTheList)
{
    WindowFixture f;
    f.controller.FormShow();
    // The first record is kept to compare after the failed reload: the log must not be cleared and
    // the list must not be replaced.
    const auto firstRecord = f.controller.FCNPJs().items().front();
    QSignalSpy cleared(&f.controller, &MainController::logCleared);
    f.breakResourceQuery();
    f.controller.FormShow();
    EXPECT_EQ(f.prompts.shown.size(), 1u);
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(f.controller.FCNPJs().items().front(), firstRecord);
}

TEST(MainWindow, GridShowsItsColumnsAndNeverTheCertificatePassword)
{
    WindowFixture f;
    TF_Quintrel window(f.controller, f.prompts);
    window.show();
    QAbstractItemModel* model = window.grd_Consulta->model();
    ASSERT_EQ(model->rowCount(), 2);
    // Every cell of the seven model columns, hidden or not, is searched for the demo certificate
    // password; five of the columns are shown.
    ASSERT_EQ(model->columnCount(), 7);

    QStringList shownHeaders;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (!window.grd_Consulta->isColumnHidden(column))
            shownHeaders << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString cell = model->data(model->index(row, column)).toString();
            EXPECT_FALSE(cell.contains(StandinErp::DemoCertificatePassword)) << row << "," << column;
        }
    }
    EXPECT_EQ(shownHeaders, (QStringList{QStringLiteral("Empresa"), QStringLiteral("CNPJ"), QStringLiteral("Recurso"),
                                         QStringLiteral("Próxima Consulta"), QStringLiteral("Status Processo")}));
    EXPECT_EQ(window.grd_Consulta->columnWidth(6), 541);
    EXPECT_EQ(window.grd_Consulta->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The counter reads current row "de" total and starts on the first row.
    EXPECT_EQ(window.recordCounter->text(), QStringLiteral("1 de 2"));
    EXPECT_TRUE(window.actStart->isEnabled());
    EXPECT_FALSE(window.actStop->isEnabled());
}

TEST(MainWindow, MinimizingToTheTrayKeepsTheProgramAliveAndQuitEndsIt)
{
    WindowFixture f;
    FixedAsker asker;
    TF_Quintrel window(f.controller, f.prompts);
    window.setCloseAsker(&asker);
    window.show();
    window.actStart->trigger();
    ASSERT_FALSE(window.actStart->isEnabled());

    // These spies check that going to the tray neither quits the application nor signals the end
    // of the program.
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QSignalSpy ending(&window, &TF_Quintrel::programEnding);
    window.memLog->appendLine(QStringLiteral("linha antes da bandeja"));
    asker.answer = CloseChoice::MinimizeToTray;
    EXPECT_FALSE(window.close());
    QCoreApplication::processEvents();
    EXPECT_EQ(quitting.count(), 0);
    EXPECT_EQ(ending.count(), 0);
    EXPECT_EQ(f.dispatcher.stops, 0);
    EXPECT_TRUE(f.controller.inTray());
    // Which branch runs depends on whether the test platform offers a system tray.
    if (TrayIcon::available()) {
        EXPECT_TRUE(window.isHidden());
        EXPECT_TRUE(window.triPrincipal->isVisible());
    } else {
        // Without a tray the window is minimised, so it stays reachable.
        EXPECT_FALSE(window.isHidden());
        EXPECT_TRUE(window.isMinimized());
    }

    window.actMostrarForm->trigger();
    EXPECT_FALSE(f.controller.inTray());
    EXPECT_TRUE(window.isVisible());

    // Showing the window again clears the log pane, so the line written before going to the tray
    // is gone.
    window.hide();
    window.actMostrarForm->trigger();
    EXPECT_TRUE(window.memLog->toPlainText().isEmpty()) << "a show clears the log pane";

    // The asker has now been asked twice, once for the tray and once for the quit, and the quit
    // stops the workers once.
    asker.answer = CloseChoice::Quit;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(ending.count(), 1);
    EXPECT_EQ(f.dispatcher.stops, 1);
    EXPECT_EQ(asker.asked, 2);
}

TEST(MainWindow, IniciarRunsTheWorkersWhoseLinesReachTheLogPaneAndLeavingStopsThem)
{
    ErpTestDatabase erp;
    // Not due for an hour: the workers start and wait, asking nobody.
    erp.exec(QStringLiteral("update tavro_mat_integracao_recurso set ponteiro_integracao = '%1'")
                 .arg(QDateTime::currentDateTime().addSecs(3600).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    auto connection = erp.connection();
    connection->Open();
    RecordingPrompts prompts;
    MonitorLog log;
    // The real dispatcher. The lines its workers log reach the pane through the lineAppended
    // connection made below.
    MonitorDispatcher dispatcher(*connection, log, PspSettings(), 20);
    MainController controller([&] { return loadResources(*connection); }, dispatcher, prompts, erp.dir.path());
    FixedAsker asker;
    TF_Quintrel window(controller, prompts);
    QObject::connect(&log, &MonitorLog::lineAppended, window.memLog, &LogPane::appendLine);
    window.setCloseAsker(&asker);
    window.show();

    window.actStart->trigger();
    ASSERT_EQ(dispatcher.FThreadList().size(), 2u);
    // Waits up to about two seconds, in 5 ms steps, until the pane holds at least two lines,
    // because the workers log from their own threads.
    for (int tries = 0; tries < 400 && window.memLog->toPlainText().count(QLatin1Char('\n')) < 1; ++tries)
        QTest::qWait(5);
    const QString pane = window.memLog->toPlainText();
    EXPECT_TRUE(pane.contains(QStringLiteral(" - CNPJ: 11222333000181 - Retorno|11222333000181Thread Iniciada...")));
    EXPECT_TRUE(pane.contains(QStringLiteral(" - CNPJ: 44555666000172 - Retorno|44555666000172Thread Iniciada...")));

    asker.answer = CloseChoice::Quit;
    // Quitting stops the workers and empties the thread list, and no box was shown at any point.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(dispatcher.FThreadList().empty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST(CloseConfirmation, OpensWithTheChoiceMadeLastTime)
{
    TFormConfirmClose dialog;
    // A new dialog starts with minimise selected.
    EXPECT_TRUE(dialog.rbMinimizar->isChecked());

    // The single shot runs inside the modal loop of askCloseChoice, selecting Quit and confirming
    // with Return.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.rbFechar->setChecked(true);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.askCloseChoice(), CloseChoice::Quit);

    bool openedWithQuit = false;
    // The second ask must open with Quit already checked from the first.
    QTimer::singleShot(0, &dialog, [&] {
        openedWithQuit = dialog.rbFechar->isChecked();
        dialog.reject(); // any way of closing applies the choice shown
    });
    EXPECT_EQ(dialog.askCloseChoice(), CloseChoice::Quit);
    EXPECT_TRUE(openedWithQuit);
}

TEST(LogPane, KeepsTheNewestLinesUpToItsCapAsPlainText)
{
    constexpr int cap = 300;
    LogPane pane(cap);
    for (int i = 1; i <= cap + 100; ++i)
        pane.appendLine(QStringLiteral("linha %1").arg(i));
    EXPECT_EQ(pane.blockCount(), cap);
    EXPECT_EQ(pane.document()->lastBlock().text(), QStringLiteral("linha %1").arg(cap + 100));
    EXPECT_EQ(pane.document()->firstBlock().text(), QStringLiteral("linha 101"));

    // Markup is stored as literal text, not interpreted, so the block reads back exactly as it was
    // appended.
    const QString markup = QStringLiteral("x <b>y</b> <img src=file:///etc/hostname>");
    pane.appendLine(markup);
    EXPECT_EQ(pane.document()->lastBlock().text(), markup);
    // The default limit is only bounded from below.
    EXPECT_GE(LogPane::DefaultLineLimit, 10000);
}
