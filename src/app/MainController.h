#pragma once

#include "app/ResourceTableModel.h"
#include "erp/TCnpj.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class UserPrompts;
class WorkerDispatcher;

enum class CloseChoice { None, MinimizeToTray, Quit };
enum class CloseDecision { Refuse, HideToTray, Quit };

// The main window's behaviour without its widgets: the resource query and
// list, "Iniciar"/"Parar" and their states, the refresh timer, the tray
// state and the close request. Every entry point shows what escapes it in
// the default error box and returns.
class MainController : public QObject {
    Q_OBJECT
public:
    using ResourceLoader = std::function<std::vector<ResourceRow>()>;

    static constexpr int RefreshIntervalMs = 5000;

    // baseDir: where each resource's folder goes (TCnpjs::fromRows).
    MainController(ResourceLoader loader, WorkerDispatcher& dispatcher, UserPrompts& prompts, QString baseDir,
                   QObject* parent = nullptr);

    // The window became visible: reload the grid, clear the log pane,
    // replace the resource list. Stops at a failing reload.
    void FormShow();
    // "Iniciar": runs ExecutaBolecode.
    void actStartExecute();
    void actStopExecute();
    void TimerTimer();
    CloseDecision closeRequest(CloseChoice choice);
    // "Abrir": the window is back from the tray.
    void actMostrarFormExecute();

    bool startEnabled() const { return m_startEnabled; }
    bool stopEnabled() const { return m_stopEnabled; }
    bool inTray() const { return m_inTray; }
    // Starting or stopping the workers, which may serve events while it
    // waits: "Parar" and a close request must wait for it to end.
    bool busy() const { return m_starting || m_stopping; }
    const QTimer& Timer() const { return m_timer; }
    const TCnpjs& FCNPJs() const { return m_cnpjs; }
    ResourceTableModel& gridModel() { return m_model; }

signals:
    void statesChanged();
    void logCleared();

private:
    // The dispatcher: a worker per resource of the current list, in list
    // order; the first that cannot start ends it with its error.
    void ExecutaBolecode();
    void setCommandStates(bool start, bool stop);
    void stopWorkers();

    ResourceLoader m_loader;
    WorkerDispatcher& m_dispatcher;
    UserPrompts& m_prompts;
    QString m_baseDir;
    ResourceTableModel m_model;
    TCnpjs m_cnpjs;
    QTimer m_timer;
    bool m_startEnabled = true;
    bool m_stopEnabled = false;
    bool m_inTray = false;
    bool m_starting = false;
    bool m_stopping = false;
    bool m_tickErrorShown = false;
};
