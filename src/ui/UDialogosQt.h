#pragma once
// The dialog seam as the running program shows it: Qt message boxes, file dialogs and input
// boxes, parented to the active window.

#include "platform/UDialogos.h"

class TDialogosQt : public Dialogos::IDialogos
{
public:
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
};
