#pragma once
// Check digits of the identifiers a member record carries: the CUIT/CUIL (11 digits, modulus 11)
// and the CBU (22 digits kept as blocks of 8 and 14, modulus 10). Stateless; they never raise.

#include <QString>

class TValidadorCUIT
{
public:
    // Hyphens are ignored. A computed check value of 10 matches a final "1": members stored
    // over the years rely on that acceptance.
    bool Validar(const QString &texto) const;
};

class TValidadorCBU
{
public:
    bool ValidarBloque1(const QString &texto) const;
    bool ValidarBloque2(const QString &texto) const;
    bool ValidarCBU(const QString &texto) const;

private:
    // Weighted sum of the first longitud - 1 digits against the digit at posicion (1-based).
    bool Verificar(const QString &texto, int longitud, bool complemento, int posicion) const;
};
