/*
 * Builds the main window in code and connects it to the controller. The window stacks, from top to
 * bottom, a top bar, a read-only resource grid over the controller's grid model, a record counter,
 * the log pane and the start/stop buttons. Every user action is passed to MainController. The
 * controller's statesChanged signal and the model's reset flow back to enable the actions and
 * refresh the counter. A close is always ignored first and then settled by the close asker inside
 * guarded, which hides the window to the tray (or minimises it), accepts the close and emits
 * programEnding, or leaves the window open.
 */
#include "app/TF_Quintrel.h"

#include "app/LogPane.h"
#include "app/Palette.h"
#include "app/TFormConfirmClose.h"
#include "app/TrayIcon.h"
#include "app/UiGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every command button has the same fixed size and shows only its action's text. The button
// follows its default action, so clicking it triggers the action and it is enabled or disabled
// with that action.
QToolButton* commandButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setFixedSize(118, 54);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TF_Quintrel::TF_Quintrel(MainController& controller, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("Varnek Quintrel"));
    setWindowIcon(TrayIcon::programIcon());
    resize(1049, 566);
    // Copies the inherited palette and changes only the window role, so other roles keep their
    // values; autoFill then paints that white behind the children.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    actStart = new QAction(QStringLiteral("Iniciar"), this);
    actStop = new QAction(QStringLiteral("Parar"), this);
    actMostrarForm = new QAction(QStringLiteral("Abrir"), this);
    actFechaForm = new QAction(QStringLiteral("Fechar"), this);

    // Top bar: version button (does nothing), the invisible "&Sair", a green stripe.
    auto* topBar = new QWidget(this);
    topBar->setFixedHeight(34);
    auto* version = new QPushButton(QStringLiteral("Versão 1.0.0"), topBar);
    version->setFlat(true);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), topBar);
    sair->setFlat(true);
    sair->setVisible(false);
    // The click goes through close(), so it meets the same confirmation as any other close.
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    auto* stripe = new QFrame(topBar);
    stripe->setFixedHeight(4);
    stripe->setStyleSheet(QStringLiteral("background: %1;").arg(quintrelGreen().name()));
    auto* topRow = new QHBoxLayout;
    topRow->setContentsMargins(4, 0, 4, 0);
    topRow->addWidget(version);
    topRow->addStretch();
    topRow->addWidget(sair);
    auto* topLayout = new QVBoxLayout(topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addLayout(topRow, 1);
    topLayout->addWidget(stripe);

    grd_Consulta = new QTableView(this);
    // The view only shows the controller's model; the row count and the reset signal used further
    // down come from this same model.
    grd_Consulta->setModel(&m_controller.gridModel());
    grd_Consulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Consulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd_Consulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grd_Consulta->verticalHeader()->hide();
    const auto& columns = resourceColumns();
    // Widths and visibility are applied by position, so entry i of resourceColumns() describes
    // model column i; columns past the end of the list keep their defaults.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        grd_Consulta->setColumnWidth(column, columns[i].width);
        grd_Consulta->setColumnHidden(column, !columns[i].shown);
    }
    recordCounter = new QLabel(this);
    recordCounter->setContentsMargins(6, 2, 6, 2);

    memLog = new LogPane(LogPane::DefaultLineLimit, this);
    memLog->setFixedHeight(141);

    auto* commandBar = new QWidget(this);
    commandBar->setFixedHeight(65);
    auto* commands = new QHBoxLayout(commandBar);
    commands->setContentsMargins(6, 5, 6, 6);
    commands->addWidget(commandButton(actStart, commandBar));
    commands->addWidget(commandButton(actStop, commandBar));
    commands->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addWidget(grd_Consulta, 1);
    layout->addWidget(recordCounter);
    layout->addWidget(memLog);
    layout->addWidget(commandBar);

    // The tray icon takes the open and close actions for its menu; it is shown only by hideToTray.
    triPrincipal = new TrayIcon(actMostrarForm, actFechaForm, this);

    connect(actStart, &QAction::triggered, this, [this] { m_controller.actStartExecute(); });
    connect(actStop, &QAction::triggered, this, [this] { m_controller.actStopExecute(); });
    // Restores the window, hides the tray icon so only one way back is on screen, then tells the
    // controller. Tray double clicks reach this same lambda through openRequested.
    connect(actMostrarForm, &QAction::triggered, this, [this] {
        showNormal();
        activateWindow();
        triPrincipal->hide();
        m_controller.actMostrarFormExecute();
    });
    // Fechar from the tray menu closes through closeEvent, so it also asks the close choice rather
    // than quitting outright.
    connect(actFechaForm, &QAction::triggered, this, &QWidget::close);
    connect(triPrincipal, &TrayIcon::openRequested, actMostrarForm, &QAction::trigger);
    connect(&m_controller, &MainController::statesChanged, this, &TF_Quintrel::applyStates);
    connect(&m_controller, &MainController::logCleared, memLog, &QPlainTextEdit::clear);
    connect(&m_controller.gridModel(), &QAbstractItemModel::modelReset, this, &TF_Quintrel::updateRecordCounter);
    connect(grd_Consulta->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TF_Quintrel::updateRecordCounter);
    // Run once here because the signals above fire only on later changes; without these calls the
    // buttons and the counter would start out of step with the controller.
    applyStates();
    updateRecordCounter();

    // Centres the window on the available area. For example, if that area is 1920x1040 at the
    // origin, its centre is (959,519), the 1049x566 rect's centre is (524,282), and the window
    // moves to (435,237). Without a primary screen the window stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TF_Quintrel::~TF_Quintrel() = default;

void TF_Quintrel::applyStates()
{
    // Runs at construction and on every statesChanged; the controller alone decides which of
    // Iniciar and Parar is usable.
    actStart->setEnabled(m_controller.startEnabled());
    actStop->setEnabled(m_controller.stopEnabled());
}

void TF_Quintrel::updateRecordCounter()
{
    const int count = m_controller.gridModel().rowCount();
    // Rows are counted from 1 for display, and 0 means there is no current row.
    int current = grd_Consulta->currentIndex().isValid() ? grd_Consulta->currentIndex().row() + 1 : 0;
    // If there are rows but no current one, the first row is made current. That fires
    // currentRowChanged, which re-enters this method, and both calls write the same text: 5 rows
    // give "1 de 5". An empty model leaves "0 de 0".
    if (current == 0 && count > 0) {
        grd_Consulta->setCurrentIndex(m_controller.gridModel().index(0, 1));
        current = 1;
    }
    recordCounter->setText(QStringLiteral("%1 de %2").arg(current).arg(count));
}

void TF_Quintrel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown by the program (after the login, back from the tray), not
    // restored by the window manager.
    if (!event->spontaneous())
        m_controller.FormShow();
}

void TF_Quintrel::hideToTray()
{
    // The tray icon is shown before the window hides, so a way back stays visible. With no tray
    // the window only minimises, and changeEvent then treats restoring it as the way back.
    if (TrayIcon::available()) {
        triPrincipal->show();
        hide();
    } else {
        showMinimized();
    }
}

void TF_Quintrel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Without a tray the window was minimised instead of hidden; restoring
    // it from the taskbar is its "Abrir".
    if (event->type() == QEvent::WindowStateChange && m_controller.inTray() && !isMinimized() && isVisible()) {
        m_controller.actMostrarFormExecute();
        m_controller.FormShow();
    }
}

void TF_Quintrel::closeEvent(QCloseEvent* event)
{
    // Ignored first, so every early return and the Refuse and HideToTray cases leave the window
    // open; only the Quit branch accepts the event.
    event->ignore();
    // Asking now would offer a choice that cannot be applied.
    if (!m_closeAsker || m_controller.busy())
        return;
    // guarded runs the lambda at once, before closeEvent returns, so the captured event is still
    // the live one. If the asker or the controller throws, the error box shows and the event stays
    // ignored.
    guarded(m_prompts, [this, event] {
        switch (m_controller.closeRequest(m_closeAsker->askCloseChoice())) {
        case CloseDecision::HideToTray:
            hideToTray();
            break;
        // The tray icon is hidden before quitting. programEnding is connected queued in main, so
        // the quit runs only after this handler and the close have finished.
        case CloseDecision::Quit:
            event->accept();
            triPrincipal->hide();
            emit programEnding();
            break;
        case CloseDecision::Refuse:
            break;
        }
    });
}
