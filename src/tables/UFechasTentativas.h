#pragma once
// The three tentative dates of an employer as its form edits them: a list of rows (cut, sending
// of information, collection closing), each holding a code "P+N" or "F-N", and the days and
// direction fields that show and rebuild the selected row's code.

#include "tables/UTablasReferencia.h"

class TFechasTentativas
{
public:
    static QStringList Filas();    // "Corte", "Envio de información", "Cierre de cobranza"
    static QStringList Columnas(); // f_tent_corte, f_tent_envio, f_tent_cierre_cob

    void Cargar(const TValores &valores);
    // The codes into the record's values.
    void Volcar(TValores &valores) const;
    QString Codigo(int fila) const { return fila >= 0 && fila < 3 ? m_codigos[fila] : QString(); }
    int Fila() const { return m_fila; }

    struct TCampos
    {
        QString dias;
        TDireccionFecha direccion = TDireccionFecha::Ninguna;
    };
    // Selects a row (-1: none): the days and direction to show.
    TCampos Seleccionar(int fila);
    // What the fields hold now goes into the selected row when both are given (leaving the row,
    // and before "Grabar", so that no edit is lost).
    void Confirmar(const TCampos &campos);

private:
    QString m_codigos[3];
    int m_fila = -1;
};
