#pragma once
// Test support: the checks that hold for a parsed sentence whatever its text, shared by the
// real-capture and the robustness tests. The fields are rebuilt here the plain way, apart from
// the library, so a fault in the library's own field table shows.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "gps/sentencas.h"

namespace aerolavra::teste {

// Without the characters up to the blank (codes 0 to 32) at both ends.
inline std::string_view semBrancos(std::string_view texto) {
    while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ') {
        texto.remove_prefix(1);
    }
    while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ') {
        texto.remove_suffix(1);
    }
    return texto;
}

// The fields of a sentence, built the plain way: the pieces before every comma and the text after
// the last one when there is any; then the last piece is split at its first "*" into the field
// and the trimmed checksum, or repeated when it has none. No piece at all is one empty field.
inline TVetorString camposEsperados(std::string_view texto) {
    TVetorString campos;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == ',') {
            campos.emplace_back(texto.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    if (inicio < texto.size()) {
        campos.emplace_back(texto.substr(inicio));
    }
    if (campos.empty()) {
        return {""};
    }
    const std::string ultimo = campos.back();
    const std::size_t estrela = ultimo.find('*');
    if (estrela == std::string::npos) {
        campos.push_back(ultimo);
    } else {
        campos.back() = ultimo.substr(0, estrela);
        campos.emplace_back(semBrancos(std::string_view(ultimo).substr(estrela + 1)));
    }
    return campos;
}

inline bool semPonto(std::string_view texto) {
    return texto.find('.') == std::string_view::npos;
}

// Every accessor of the message's kind, with the checks that hold for any text at all.
inline void verificarMensagem(const TGPSMensagem& mensagem, std::string_view texto, std::string_view idTrabalho) {
    ASSERT_EQ(mensagem.sentenca(), texto);
    EXPECT_EQ(mensagem.idTrabalho(), idTrabalho);
    const TVetorString campos = mensagem.campos();
    ASSERT_EQ(campos, camposEsperados(texto));
    ASSERT_EQ(mensagem.quantidadeCampos(), campos.size());
    EXPECT_EQ(mensagem.identificador(), campos[0]);
    EXPECT_EQ(mensagem.campo(campos.size()), "");
    EXPECT_EQ(mensagem.campo(campos.size() + 1000), "");
    const bool simples = mensagem.isValidaSimples();
    if (mensagem.isValida()) {
        EXPECT_TRUE(simples);
    }

    if (const auto* gga = dynamic_cast<const TGGA*>(&mensagem)) {
        (void)gga->latitudeTexto();
        (void)gga->longitudeTexto();
        (void)gga->latitudeNumero();
        (void)gga->longitudeNumero();
        (void)gga->corSinal();
        (void)gga->satelites();
        const std::string_view sinal = gga->sinal();
        EXPECT_EQ(sinal, gga->qualidade() == "1" ? sinalGPS : gga->qualidade() == "2" ? sinalDGPS : semSinal);
        EXPECT_TRUE(std::isfinite(gga->x()) && std::isfinite(gga->y()));
        if (sinal == semSinal || !gga->isLatitudeOk() || !gga->isLongitudeOk()) {
            EXPECT_EQ(gga->x(), 0.0f);
            EXPECT_EQ(gga->y(), 0.0f);
        }
        if (simples) {
            EXPECT_EQ(gga->identificador(), "$GPGGA");
            EXPECT_NE(sinal, semSinal);
        }
        if (gga->isValida()) {
            EXPECT_GT(gga->numeroSatelites(), 0);
            EXPECT_LT(gga->numeroSatelites(), 999);
        }
    } else if (const auto* vtg = dynamic_cast<const TVTG*>(&mensagem)) {
        // Numbers are written with the comma.
        EXPECT_TRUE(semPonto(vtg->grauVerdadeiro()));
        EXPECT_TRUE(semPonto(vtg->velocidadeNos()));
        EXPECT_TRUE(semPonto(vtg->velocidadeKmh()));
        const std::string magnetico = vtg->grauMagnetico();
        if (semBrancos(vtg->campo(3)).empty()) { // computed here from the true course
            EXPECT_TRUE(semPonto(magnetico)) << magnetico;
        }
    } else if (const auto* zda = dynamic_cast<const TZDA*>(&mensagem)) {
        (void)zda->hora();
        (void)zda->fusoHoras();
        (void)zda->fusoMinutos();
        (void)zda->data();
    }
}

} // namespace aerolavra::teste
