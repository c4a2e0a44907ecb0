#pragma once
// The dialog seam of the batch program: nobody is there to answer. Messages go to standard
// error; a question is answered yes when the run was told to (--si), otherwise it is answered
// no (cancel when offered) and remembered, so that the run stops and says which question it
// met. File choosers take the files named on the command line (reading) or the folder and name
// proposed, in the folder the run was given when it was given one (writing).

#include "platform/UDialogos.h"

#include <QStringList>
#include <QTextStream>

class TDialogosLote : public Dialogos::IDialogos
{
public:
    explicit TDialogosLote(QTextStream &errores) : m_errores(errores) {}

    bool respuestaSi = false;
    // Files to read, in the order given; each chooser takes the next (or all of them).
    QStringList archivosEntrada;
    // The folder the written files go to; empty: the folder the chooser proposes.
    QString carpetaSalida;

    Dialogos::Respuesta Mensaje(const QString &texto, const QString &titulo, Dialogos::Icono icono,
                                Dialogos::Botones botones) override;
    QString AbrirArchivo(const QString &titulo, const QString &carpeta,
                         const QString &filtro) override;
    QStringList AbrirArchivos(const QString &titulo, const QString &carpeta,
                              const QString &filtro) override;
    QString GuardarArchivo(const QString &titulo, const QString &carpeta, const QString &filtro,
                           const QString &nombre) override;
    QString ElegirCarpeta(const QString &titulo, const QString &carpeta) override;
    std::optional<QString> PedirTexto(const QString &titulo, const QString &etiqueta,
                                      const QString &inicial) override;

    // The first question left unanswered (text), or empty.
    const QString &PreguntaSinRespuesta() const { return m_pregunta; }
    // The error messages shown, in order.
    const QStringList &Errores() const { return m_erroresMostrados; }
    // The texts written to standard error, in order (for the JSON result).
    const QStringList &Mensajes() const { return m_mensajes; }
    // Writes a line of the program's own to standard error.
    void Escribir(const QString &texto);

private:
    void NoRespondida(const QString &texto);

    QTextStream &m_errores;
    QString m_pregunta;
    QStringList m_erroresMostrados;
    QStringList m_mensajes;
    int m_siguienteEntrada = 0;
};
