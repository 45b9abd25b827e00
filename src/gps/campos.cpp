/*
 * Splits a sentence into fields kept as start and end positions in one heap block. The block holds
 * a header, then two positions per field, then the sentence, then the job identifier. The
 * constructor sizes and fills it, and texto, limite and campo find each part again from the
 * header's counts.
 */
#include "gps/campos.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace aerolavra {

namespace {

std::size_t contarPecas(std::string_view texto) {
    // "a,b" and "a,b," both give 2 pieces, "," gives 1 and "" gives 0.
    const auto virgulas = static_cast<std::size_t>(std::count(texto.begin(), texto.end(), ','));
    const bool sobraFinal = !texto.empty() && texto.back() != ',';
    return virgulas + (sobraFinal ? 1 : 0);
}

} // namespace

CamposSentenca::CamposSentenca(std::string_view sentenca, std::string_view idTrabalho) {
    const std::size_t pecas = contarPecas(sentenca);
    // With no piece at all (empty text) there is one empty field, the identifier.
    const std::size_t quantidade = pecas == 0 ? 1 : pecas + 1;
    // Positions run from 0 to the sentence's length, so up to 255 each fits in one byte.
    const std::size_t largura = sentenca.size() <= 0xFF ? 1 : 4;
    const std::size_t bytesLimites = 2 * quantidade * largura;
    const std::size_t total = sizeof(Cabecalho) + bytesLimites + sentenca.size() + idTrabalho.size();

    bloco_.reset(new std::byte[total]);
    // Positions are offsets from the sentence's first character, which follows the position area.
    new (bloco_.get())
        Cabecalho{static_cast<std::uint32_t>(sentenca.size()), static_cast<std::uint32_t>(idTrabalho.size()),
                  static_cast<std::uint32_t>(quantidade), static_cast<std::uint32_t>(largura)};
    std::byte* limites = bloco_.get() + sizeof(Cabecalho);
    char* destino = reinterpret_cast<char*>(limites + bytesLimites);
    std::memcpy(destino, sentenca.data(), sentenca.size());
    std::memcpy(destino + sentenca.size(), idTrabalho.data(), idTrabalho.size());

    std::size_t k = 0;
    // Each call fills two slots. The pieces before the last take pecas - 1 calls and the split
    // last piece takes two, which fills all 2 x quantidade slots. memcpy writes four-byte values
    // whatever their alignment.
    auto guardar = [&](std::size_t inicio, std::size_t fim) {
        for (std::size_t valor : {inicio, fim}) {
            if (largura == 1) {
                limites[k++] = static_cast<std::byte>(valor);
            } else {
                const auto v = static_cast<std::uint32_t>(valor);
                std::memcpy(limites + 4 * k++, &v, 4);
            }
        }
    };

    if (pecas == 0) {
        guardar(0, 0);
        return;
    }
    std::size_t vistas = 0;
    std::size_t ultimoInicio = 0;
    std::size_t ultimoFim = 0;
    percorrerPecas(sentenca, ',', [&](std::string_view peca) {
        ultimoInicio = static_cast<std::size_t>(peca.data() - sentenca.data());
        ultimoFim = ultimoInicio + peca.size();
        // The last piece is only remembered here, since it may hold the checksum.
        if (++vistas < pecas) {
            guardar(ultimoInicio, ultimoFim);
        }
    });
    const std::string_view ultimo = sentenca.substr(ultimoInicio, ultimoFim - ultimoInicio);
    const std::size_t estrela = ultimo.find('*');
    if (estrela == std::string_view::npos) {
        guardar(ultimoInicio, ultimoFim);
        guardar(ultimoInicio, ultimoFim);
    } else {
        const std::string_view soma = aparar(ultimo.substr(estrela + 1));
        const auto inicioSoma = static_cast<std::size_t>(soma.data() - sentenca.data());
        // A last piece "*47" gives an empty last field and the checksum "47". Both offsets come
        // from the views' data pointers.
        guardar(ultimoInicio, ultimoInicio + estrela);
        guardar(inicioSoma, inicioSoma + soma.size());
    }
}

const char* CamposSentenca::texto() const {
    const Cabecalho& c = cabecalho();
    return reinterpret_cast<const char*>(bloco_.get() + sizeof(Cabecalho) + 2 * c.quantidade * c.larguraLimite);
}

std::size_t CamposSentenca::limite(std::size_t k) const {
    const std::byte* limites = bloco_.get() + sizeof(Cabecalho);
    if (cabecalho().larguraLimite == 1) {
        return static_cast<std::size_t>(limites[k]);
    }
    std::uint32_t v;
    std::memcpy(&v, limites + 4 * k, 4);
    return v;
}

std::string_view CamposSentenca::sentenca() const {
    return {texto(), cabecalho().tamanhoSentenca};
}

std::string_view CamposSentenca::idTrabalho() const {
    return {texto() + cabecalho().tamanhoSentenca, cabecalho().tamanhoId};
}

std::string_view CamposSentenca::campo(std::size_t indice) const {
    if (indice >= quantidade()) {
        return {};
    }
    // The field's start and end sit in slots 2 x indice and 2 x indice + 1.
    const std::size_t inicio = limite(2 * indice);
    return {texto() + inicio, limite(2 * indice + 1) - inicio};
}

TVetorString CamposSentenca::todos() const {
    TVetorString resultado;
    resultado.reserve(quantidade());
    for (std::size_t i = 0; i < quantidade(); ++i) {
        resultado.emplace_back(campo(i));
    }
    return resultado;
}

} // namespace aerolavra
