#pragma once
// Scripted dialog seam for tests: records every message and answers questions, file choosers
// and input boxes from queues. Installed by the test main for the whole run.

#include "platform/UDialogos.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

struct MensajeRegistrado
{
    QString texto;
    QString titulo;
    Dialogos::Icono icono;
    Dialogos::Botones botones;
};

class DialogosGuionados : public Dialogos::IDialogos
{
public:
    // The answer given when the queue is empty: Ok for Ok boxes, No otherwise.
    Dialogos::Respuesta Mensaje(const QString &texto, const QString &titulo, Dialogos::Icono icono,
                                Dialogos::Botones botones) override;
    QString AbrirArchivo(const QString &titulo, const QString &carpeta,
                         const QString &filtro) override;
    // The next list of listasArchivos; without one, the next single answer of archivos.
    QStringList AbrirArchivos(const QString &titulo, const QString &carpeta,
                              const QString &filtro) override;
    QString GuardarArchivo(const QString &titulo, const QString &carpeta, const QString &filtro,
                           const QString &nombre) override;
    QString ElegirCarpeta(const QString &titulo, const QString &carpeta) override;
    std::optional<QString> PedirTexto(const QString &titulo, const QString &etiqueta,
                                      const QString &inicial) override;

    void Limpiar();
    QStringList Textos() const;
    const MensajeRegistrado *Ultimo() const
    {
        return mensajes.empty() ? nullptr : &mensajes.back();
    }

    std::vector<MensajeRegistrado> mensajes;
    std::deque<Dialogos::Respuesta> respuestas;
    std::deque<QString> archivos;           // answers of file and folder choosers ("" = cancel)
    std::deque<QStringList> listasArchivos; // answers of the several-files chooser (empty = cancel)
    std::deque<std::optional<QString>> textos;
};

// The instance installed by the test main.
DialogosGuionados &Guion();
