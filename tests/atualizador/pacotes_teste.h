#pragma once
// Test support for the updater: throw-away signing keys that write minisign's own formats, tar
// packages made entry by entry (so that hostile ones can be made too), installed roots, and a
// picture of a folder tree to compare before and after.

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apoio/arquivos.h"

namespace aerolavra::teste {

namespace fs = std::filesystem;

inline std::string paraBase64(const std::vector<unsigned char>& bytes) {
    std::string texto(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(texto.data(), texto.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    texto.resize(texto.find('\0'));
    return texto;
}

// A key pair as minisign makes one: a random key id, Ed25519.
class TChaveTeste {
public:
    TChaveTeste() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publica_, secreta_);
        randombytes_buf(id_, sizeof id_);
    }

    std::string arquivoPublico() const {
        std::vector<unsigned char> bytes{'E', 'd'};
        bytes.insert(bytes.end(), id_, id_ + sizeof id_);
        bytes.insert(bytes.end(), publica_, publica_ + sizeof publica_);
        return "untrusted comment: minisign public key\n" + paraBase64(bytes) + "\n";
    }

    // The signature file of `arquivo`: prehashed ("ED") or the older form ("Ed").
    std::string assinar(const fs::path& arquivo, const std::string& comentario, bool preresumida = true) const {
        const std::string conteudo = lerArquivo(arquivo);
        unsigned char sinal[crypto_sign_BYTES];
        if (preresumida) {
            unsigned char resumo[crypto_generichash_BYTES_MAX];
            crypto_generichash(resumo, sizeof resumo, reinterpret_cast<const unsigned char*>(conteudo.data()),
                               conteudo.size(), nullptr, 0);
            crypto_sign_detached(sinal, nullptr, resumo, sizeof resumo, secreta_);
        } else {
            crypto_sign_detached(sinal, nullptr, reinterpret_cast<const unsigned char*>(conteudo.data()),
                                 conteudo.size(), secreta_);
        }
        std::vector<unsigned char> linha{'E', static_cast<unsigned char>(preresumida ? 'D' : 'd')};
        linha.insert(linha.end(), id_, id_ + sizeof id_);
        linha.insert(linha.end(), sinal, sinal + sizeof sinal);

        std::vector<unsigned char> coberto(sinal, sinal + sizeof sinal);
        coberto.insert(coberto.end(), comentario.begin(), comentario.end());
        unsigned char global[crypto_sign_BYTES];
        crypto_sign_detached(global, nullptr, coberto.data(), coberto.size(), secreta_);
        return "untrusted comment: signature from minisign secret key\n" + paraBase64(linha) +
               "\ntrusted comment: " + comentario + "\n" + paraBase64({global, global + sizeof global}) + "\n";
    }

private:
    unsigned char publica_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secreta_[crypto_sign_SECRETKEYBYTES];
    unsigned char id_[8];
};

// One entry of a package.
struct TItem {
    enum Tipo { arquivo, pasta, link, linkDuro, fifo, dispositivo };
    Tipo tipo;
    std::string nome;
    std::string conteudo; // a file's bytes, or a link's target
    int modo = 0644;
};

// A gzip-compressed tar of the entries, in order, exactly as given.
inline void gravarPacote(const fs::path& caminho, const std::vector<TItem>& itens) {
    archive* escritor = archive_write_new();
    archive_write_add_filter_gzip(escritor);
    archive_write_set_format_pax_restricted(escritor);
    ASSERT_EQ(archive_write_open_filename(escritor, caminho.c_str()), ARCHIVE_OK);
    for (const TItem& item : itens) {
        archive_entry* entrada = archive_entry_new();
        archive_entry_set_pathname(entrada, item.nome.c_str());
        archive_entry_set_perm(entrada, static_cast<mode_t>(item.modo));
        switch (item.tipo) {
        case TItem::arquivo:
            archive_entry_set_filetype(entrada, AE_IFREG);
            archive_entry_set_size(entrada, static_cast<la_int64_t>(item.conteudo.size()));
            break;
        case TItem::pasta:
            archive_entry_set_filetype(entrada, AE_IFDIR);
            archive_entry_set_perm(entrada, 0755);
            break;
        case TItem::link:
            archive_entry_set_filetype(entrada, AE_IFLNK);
            archive_entry_set_symlink(entrada, item.conteudo.c_str());
            break;
        case TItem::linkDuro:
            archive_entry_set_filetype(entrada, AE_IFREG);
            archive_entry_set_hardlink(entrada, item.conteudo.c_str());
            archive_entry_set_size(entrada, 0);
            break;
        case TItem::fifo:
            archive_entry_set_filetype(entrada, AE_IFIFO);
            break;
        case TItem::dispositivo:
            archive_entry_set_filetype(entrada, AE_IFCHR);
            archive_entry_set_rdev(entrada, makedev(1, 3));
            break;
        }
        ASSERT_EQ(archive_write_header(escritor, entrada), ARCHIVE_OK) << item.nome;
        if (item.tipo == TItem::arquivo && !item.conteudo.empty()) {
            ASSERT_EQ(archive_write_data(escritor, item.conteudo.data(), item.conteudo.size()),
                      static_cast<la_ssize_t>(item.conteudo.size()));
        }
        archive_entry_free(entrada);
    }
    archive_write_close(escritor);
    archive_write_free(escritor);
}

// The installed tree of a version, as the office's build makes it: the program, its key, the
// version, a library with its versioned name linked, and a link from one folder into another.
inline std::vector<TItem> arvoreVersao(const std::string& versao, const std::string& chavePublica) {
    return {
        {TItem::pasta, "./", "", 0755},
        {TItem::arquivo, "./VERSAO", versao + "\n"},
        {TItem::pasta, "./bin", "", 0755},
        {TItem::arquivo, "./bin/aerolavra", "#!/bin/sh\necho " + versao + "\n", 0755},
        {TItem::arquivo, "./bin/aerolavra-rtv", "rtv " + versao, 0755},
        {TItem::arquivo, "./share/aerolavra/aerolavra.pub", chavePublica},
        {TItem::arquivo, "./lib/libaerolavra.so.1", "biblioteca " + versao},
        {TItem::link, "./lib/libaerolavra.so", "libaerolavra.so.1"},
        {TItem::link, "./share/aerolavra/programas", "../../bin"},
        {TItem::linkDuro, "./bin/aerolavra-copia", "./bin/aerolavra-rtv"},
    };
}

// Every entry under `pasta`: "d" for a folder, "f<mode>:<bytes>" for a file, "l:<target>" for a
// link, keyed by the path relative to `pasta`. Links are not followed.
inline std::map<std::string, std::string> retratoArvore(const fs::path& pasta) {
    std::map<std::string, std::string> retrato;
    const std::string prefixo = (pasta / "").string();
    std::error_code erro;
    for (auto item = fs::recursive_directory_iterator(pasta, erro); item != fs::recursive_directory_iterator();
         item.increment(erro)) {
        const std::string relativo = item->path().string().substr(prefixo.size());
        const auto estado = item->symlink_status();
        if (fs::is_symlink(estado)) {
            retrato[relativo] = "l:" + fs::read_symlink(item->path()).string();
        } else if (fs::is_directory(estado)) {
            retrato[relativo] = "d";
        } else {
            const auto modo = static_cast<unsigned>(estado.permissions() & fs::perms::owner_exec) != 0 ? "x" : "-";
            retrato[relativo] = std::string("f") + modo + ":" + lerArquivo(item->path());
        }
    }
    return retrato;
}

// What unpacking `itens` must give: the tree the package describes.
inline std::map<std::string, std::string> retratoEsperado(const std::vector<TItem>& itens) {
    std::map<std::string, std::string> retrato;
    const auto limpo = [](std::string nome) {
        if (nome.starts_with("./")) {
            nome.erase(0, 2);
        }
        while (!nome.empty() && nome.back() == '/') {
            nome.pop_back();
        }
        return nome;
    };
    for (const TItem& item : itens) {
        const std::string nome = limpo(item.nome);
        if (nome.empty()) {
            continue;
        }
        for (auto barra = nome.find('/'); barra != std::string::npos; barra = nome.find('/', barra + 1)) {
            retrato.emplace(nome.substr(0, barra), "d");
        }
        switch (item.tipo) {
        case TItem::pasta:
            retrato[nome] = "d";
            break;
        case TItem::arquivo:
            retrato[nome] = std::string("f") + ((item.modo & 0100) != 0 ? "x" : "-") + ":" + item.conteudo;
            break;
        case TItem::link:
            retrato[nome] = "l:" + item.conteudo;
            break;
        case TItem::linkDuro:
            retrato[nome] = retrato[limpo(item.conteudo)];
            break;
        default:
            break;
        }
    }
    return retrato;
}

} // namespace aerolavra::teste
