/*
 * Wraps a QSystemTrayIcon whose context menu holds the two given actions, and draws the program
 * icon in code.
 */
#include "app/TrayIcon.h"

#include "app/Palette.h"

#include <QAction>
#include <QCursor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

TrayIcon::TrayIcon(QAction* open, QAction* close, QObject* parent) : QObject(parent)
{
    m_menu.addAction(open);
    m_menu.addAction(close);
    m_icon.setIcon(programIcon());
    m_icon.setToolTip(QStringLiteral("Quintrel"));
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A single click pops the same menu up at the cursor, and a double click emits openRequested.
    // Other activation reasons are ignored here; the context menu itself is shown by the tray
    // icon.
    if (reason == QSystemTrayIcon::Trigger)
        m_menu.popup(QCursor::pos());
    else if (reason == QSystemTrayIcon::DoubleClick)
        emit openRequested();
}

QIcon TrayIcon::programIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(quintrelGreen());
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Q"));
    painter.end();
    return QIcon(pixmap);
}
