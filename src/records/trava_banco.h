#pragma once
// The hold of one program on a base folder's database. Start-up compacts by renaming a copy over
// the database, which would take committed rows away from any other program still writing to
// the old file; so the program holds an exclusive lock on banco/Projetos.trava for as long as it
// runs, a second program on the same folder refuses to start, and the tool only reads.
//
// The lock is flock(2) on a file that is never removed: the system lets it go when the holder
// ends in any way, a crash or a kill included. Within one process every hold on the same folder
// shares one lock, so the application's hold, the data module's and start-up's compaction never
// refuse each other.

#include <QString>

#include <memory>

namespace aerolavra {

QString caminhoTravaBanco(const QString& pastaBase);

class TTravaBanco {
public:
    // Tries once, without waiting.
    explicit TTravaBanco(const QString& pastaBase);
    ~TTravaBanco();
    TTravaBanco(const TTravaBanco&) = delete;
    TTravaBanco& operator=(const TTravaBanco&) = delete;

    const QString& pastaBase() const { return pastaBase_; }
    bool obtida() const { return posse_ != nullptr; }
    // Another program holds it.
    bool emUso() const { return emUso_; }
    // Why it was not obtained: in use, or the system's text when the lock file could not be made.
    const QString& erro() const { return erro_; }

    // Throws ErroBancoEmUso when another program holds it, ErroBanco when it could not be taken.
    void exigir() const;

private:
    struct Posse;
    QString pastaBase_;
    std::shared_ptr<Posse> posse_;
    bool emUso_ = false;
    QString erro_;
};

} // namespace aerolavra
