#pragma once
// Test support: the helper program gravador_banco run as a second program on a base folder,
// with every line it reports collected as it arrives (so it never waits on a full pipe).

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace aerolavra::teste {

// The file's number on its disk: a database renamed over by a compaction gets a new one.
inline ino_t numeroArquivo(const QString& caminho) {
    struct stat estado {};
    EXPECT_EQ(::stat(caminho.toLocal8Bit().constData(), &estado), 0) << caminho.toStdString();
    return estado.st_ino;
}

class ProcessoGravador {
public:
    // Starts gravador_banco on `base`: posting until it is killed, or `rodadas` rounds.
    explicit ProcessoGravador(const QString& base, int rodadas = -1) {
        int tubo[2];
        if (::pipe(tubo) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        const std::string pasta = base.toLocal8Bit().toStdString();
        const std::string quantidade = std::to_string(rodadas);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(tubo[1], STDOUT_FILENO);
            ::close(tubo[0]);
            ::close(tubo[1]);
            if (rodadas < 0) {
                ::execl(AEROLAVRA_GRAVADOR_BANCO, "gravador_banco", pasta.c_str(), nullptr);
            } else {
                ::execl(AEROLAVRA_GRAVADOR_BANCO, "gravador_banco", pasta.c_str(), quantidade.c_str(), nullptr);
            }
            ::_exit(127);
        }
        ::close(tubo[1]);
        leitor_ = std::thread([this, saida = ::fdopen(tubo[0], "r")] {
            char linha[256];
            while (std::fgets(linha, sizeof linha, saida) != nullptr) {
                const std::lock_guard<std::mutex> guarda(mutex_);
                linhas_.push_back(QString::fromLocal8Bit(linha).trimmed().toStdString());
                mudou_.notify_all();
            }
            std::fclose(saida);
            const std::lock_guard<std::mutex> guarda(mutex_);
            fechado_ = true;
            mudou_.notify_all();
        });
    }

    ~ProcessoGravador() {
        if (pid_ > 0 && !terminou_) {
            matar();
        }
        if (leitor_.joinable()) {
            leitor_.join();
        }
    }

    ProcessoGravador(const ProcessoGravador&) = delete;
    ProcessoGravador& operator=(const ProcessoGravador&) = delete;

    // Waits until it has reported `quantidade` lines; false when it ended or went quiet first.
    bool esperarLinhas(std::size_t quantidade, std::chrono::seconds limite = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> trava(mutex_);
        return mudou_.wait_for(trava, limite, [&] { return linhas_.size() >= quantidade || fechado_; }) &&
               linhas_.size() >= quantidade;
    }

    // Kills it at once and collects what it wrote before dying. True when the kill ended it.
    bool matar() {
        ::kill(pid_, SIGKILL);
        const int estado = esperarFim();
        return WIFSIGNALED(estado);
    }

    // Waits for it to end by itself; its exit status.
    int esperar() {
        const int estado = esperarFim();
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }

    std::vector<std::string> linhas() {
        const std::lock_guard<std::mutex> guarda(mutex_);
        return linhas_;
    }

    // The keys of every post it reported, by table.
    std::map<QString, std::set<int>> relatados() {
        std::map<QString, std::set<int>> chaves;
        for (const std::string& linha : linhas()) {
            const QStringList partes = QString::fromStdString(linha).split(' ');
            if (partes.size() == 2 && partes[0] != "recusado") {
                chaves[partes[0]].insert(partes[1].toInt());
            }
        }
        return chaves;
    }

private:
    int esperarFim() {
        int estado = 0;
        ::waitpid(pid_, &estado, 0);
        terminou_ = true;
        if (leitor_.joinable()) {
            leitor_.join(); // the pipe closes with it: everything it wrote is read
        }
        return estado;
    }

    pid_t pid_ = -1;
    bool terminou_ = false;
    std::thread leitor_;
    std::mutex mutex_;
    std::condition_variable mudou_;
    std::vector<std::string> linhas_;
    bool fechado_ = false;
};

} // namespace aerolavra::teste
