#pragma once
// The main window: a plain borderless window over the whole display, always on top, with no
// controls. Every screen is shown centred above it. Its first activation, or its first showing
// when no window manager ever activates it, starts the program's start-up once; its closing
// ends the program.

#include <QWidget>

#include <functional>

namespace aerolavra {

class TfmPrincipal : public QWidget {
    Q_OBJECT

public:
    TfmPrincipal(std::function<void()> iniciar, std::function<void()> aoFechar);

    // 0 until start-up has begun, 1 afterwards.
    int tag = 0;

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void agendarInicio();

    std::function<void()> iniciar_;
    std::function<void()> aoFechar_;
    bool agendado_ = false;
};

} // namespace aerolavra
