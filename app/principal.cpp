/*
 * Runs the start-up callback once, from a zero-delay timer queued by whichever comes first of the
 * window's activation and its showing, and calls the closing callback each time a close event
 * arrives; the window is frameless and stays on top, and its background is filled with the
 * palette's button colour.
 */
#include "app/principal.h"

#include <QCloseEvent>
#include <QTimer>

namespace aerolavra {

TfmPrincipal::TfmPrincipal(std::function<void()> iniciar, std::function<void()> aoFechar)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), iniciar_(std::move(iniciar)),
      aoFechar_(std::move(aoFechar)) {
    setObjectName(QStringLiteral("fmPrincipal"));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::Button));
    setPalette(paleta);
    setAutoFillBackground(true);
}

void TfmPrincipal::agendarInicio() {
    // Start-up runs after the event that asked for it, so the window is drawn first; and once.
    if (tag == 0 && !agendado_) {
        // Set before the timer fires, so a showing and an activation in the same pass queue only
        // one timer.
        agendado_ = true;
        QTimer::singleShot(0, this, [this] {
            // Checked again inside the timer because tag is public: a tag set to 1 after the timer
            // was queued stops the start-up from running.
            if (tag == 0) {
                tag = 1;
                iniciar_();
            }
        });
    }
}

bool TfmPrincipal::event(QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate) {
        agendarInicio();
    }
    return QWidget::event(evento);
}

void TfmPrincipal::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    agendarInicio();
}

void TfmPrincipal::closeEvent(QCloseEvent* evento) {
    evento->accept();
    if (aoFechar_) {
        aoFechar_();
    }
}

} // namespace aerolavra
