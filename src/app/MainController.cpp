#include "app/MainController.h"

#include "app/UiGuard.h"
#include "monitor/WorkerDispatcher.h"

MainController::MainController(ResourceLoader loader, WorkerDispatcher& dispatcher, UserPrompts& prompts,
                               QString baseDir, QObject* parent)
    : QObject(parent), m_loader(std::move(loader)), m_dispatcher(dispatcher), m_prompts(prompts),
      m_baseDir(std::move(baseDir))
{
    m_timer.setInterval(RefreshIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &MainController::TimerTimer);
}

void MainController::setCommandStates(bool start, bool stop)
{
    m_startEnabled = start;
    m_stopEnabled = stop;
    emit statesChanged();
}

void MainController::FormShow()
{
    guarded(m_prompts, [this] {
        std::vector<ResourceRow> rows = m_loader();
        m_model.setRows(rows);
        emit logCleared();
        // Workers keep their own records; the old list may simply go.
        m_cnpjs = TCnpjs::fromRows(rows, m_baseDir);
    });
}

void MainController::actStartExecute()
{
    if (!m_startEnabled || busy())
        return;
    m_starting = true;
    guarded(m_prompts, [this] { ExecutaBolecode(); });
    m_starting = false;
}

void MainController::ExecutaBolecode()
{
    // A copy: a show during a start must not pull the list away.
    const TCnpjs resources = m_cnpjs;
    for (const std::shared_ptr<const TCnpj>& resource : resources.items()) {
        setCommandStates(false, true);
        m_dispatcher.startWorker(resource);
        if (!m_timer.isActive()) {
            m_timer.start();
            emit statesChanged();
        }
    }
}

void MainController::stopWorkers()
{
    // Stop waits for the workers and keeps serving events meanwhile: a
    // second Stop (a close from the tray) must not stop them twice, nor may
    // a Stop empty the list while a start is still filling it.
    if (busy())
        return;
    m_stopping = true;
    guarded(m_prompts, [this] { m_dispatcher.stopAll(); });
    m_stopping = false;
    setCommandStates(true, false);
}

void MainController::actStopExecute()
{
    if (!m_stopEnabled)
        return;
    stopWorkers();
}

void MainController::TimerTimer()
{
    // While the previous tick's error box is open, ticks keep firing in its
    // event loop; they wait until it is closed.
    if (m_tickErrorShown)
        return;
    m_tickErrorShown = true;
    guarded(m_prompts, [this] { m_model.setRows(m_loader()); });
    m_tickErrorShown = false;
}

CloseDecision MainController::closeRequest(CloseChoice choice)
{
    if (busy())
        return CloseDecision::Refuse;
    switch (choice) {
    case CloseChoice::MinimizeToTray:
        m_inTray = true;
        emit statesChanged();
        return CloseDecision::HideToTray;
    case CloseChoice::Quit:
        stopWorkers();
        return CloseDecision::Quit;
    case CloseChoice::None:
        break;
    }
    return CloseDecision::Refuse;
}

void MainController::actMostrarFormExecute()
{
    m_inTray = false;
    emit statesChanged();
}
