#include "records/trava_banco.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/banco.h"

namespace aerolavra {

// One open lock file holding the lock for every hold of this process on that file.
using Arquivo = std::pair<dev_t, ino_t>;

struct TTravaBanco::Posse {
    Posse(int d, Arquivo a) : descritor(d), arquivo(a) {}
    ~Posse() { ::close(descritor); } // lets the lock go
    Posse(const Posse&) = delete;
    Posse& operator=(const Posse&) = delete;
    int descritor;
    Arquivo arquivo;
};

namespace {

std::mutex& mutexPosses() {
    static std::mutex m;
    return m;
}

std::map<Arquivo, std::weak_ptr<void>>& posses() {
    static std::map<Arquivo, std::weak_ptr<void>> p;
    return p;
}

} // namespace

QString caminhoTravaBanco(const QString& pastaBase) {
    return QDir(pastaBanco(pastaBase)).filePath(QStringLiteral("Projetos.trava"));
}

TTravaBanco::TTravaBanco(const QString& pastaBase) : pastaBase_(pastaBase) {
    QDir().mkpath(pastaBanco(pastaBase));
    const QByteArray caminho = QFile::encodeName(caminhoTravaBanco(pastaBase));
    int descritor = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descritor < 0 && (errno == EACCES || errno == EROFS)) {
        descritor = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC); // a lock needs no writing
    }
    struct stat estado {};
    if (descritor < 0 || ::fstat(descritor, &estado) != 0) {
        const int codigo = errno;
        erro_ = QStringLiteral("%1: %2").arg(QFile::decodeName(caminho), QString::fromLocal8Bit(std::strerror(codigo)));
        if (descritor >= 0) {
            ::close(descritor);
        }
        return;
    }
    const Arquivo arquivo{estado.st_dev, estado.st_ino};
    const std::lock_guard<std::mutex> guarda(mutexPosses());
    std::weak_ptr<void>& existente = posses()[arquivo];
    if (auto posse = std::static_pointer_cast<Posse>(existente.lock())) {
        ::close(descritor); // this process holds it already
        posse_ = std::move(posse);
        return;
    }
    if (::flock(descritor, LOCK_EX | LOCK_NB) == 0) {
        posse_ = std::make_shared<Posse>(descritor, arquivo);
        existente = posse_;
        return;
    }
    const int codigo = errno;
    ::close(descritor);
    posses().erase(arquivo);
    emUso_ = codigo == EWOULDBLOCK;
    erro_ = emUso_ ? QString::fromUtf8(textoBancoEmUso)
                   : QStringLiteral("%1: %2").arg(QFile::decodeName(caminho),
                                                  QString::fromLocal8Bit(std::strerror(codigo)));
}

TTravaBanco::~TTravaBanco() {
    // The last hold closes the file inside the guard, so a new hold never finds the lock about
    // to go but not yet gone.
    const std::lock_guard<std::mutex> guarda(mutexPosses());
    if (posse_ != nullptr && posse_.use_count() == 1) {
        posses().erase(posse_->arquivo);
    }
    posse_.reset();
}

void TTravaBanco::exigir() const {
    if (emUso_) {
        throw ErroBancoEmUso(pastaBase_);
    }
    if (!obtida()) {
        throw ErroBanco(erro_.toStdString());
    }
}

} // namespace aerolavra
