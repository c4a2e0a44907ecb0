#pragma once
// The one door through which the program shows message boxes, asks questions and lets the user
// choose files or type a value. The program installs the Qt implementation; tests install a
// scripted one. Called from a worker thread, the call runs on the user-interface thread and
// the worker waits for the answer.

#include <QString>
#include <QStringList>
#include <optional>

namespace Dialogos {

enum class Icono { Ninguno, Informacion, Advertencia, Error, Pregunta };

enum class Botones { Ok, OkCancelar, SiNo, SiNoCancelar };

enum class Respuesta { Ok, Cancelar, Si, No };

class IDialogos
{
public:
    virtual ~IDialogos() = default;
    virtual Respuesta Mensaje(const QString &texto, const QString &titulo, Icono icono,
                              Botones botones) = 0;
    // Empty text when the user cancels.
    virtual QString AbrirArchivo(const QString &titulo, const QString &carpeta,
                                 const QString &filtro) = 0;
    // Several files at once; empty when the user cancels. One file through AbrirArchivo unless
    // the implementation offers more.
    virtual QStringList AbrirArchivos(const QString &titulo, const QString &carpeta,
                                      const QString &filtro);
    virtual QString GuardarArchivo(const QString &titulo, const QString &carpeta,
                                   const QString &filtro, const QString &nombre) = 0;
    virtual QString ElegirCarpeta(const QString &titulo, const QString &carpeta) = 0;
    // Nothing when the user cancels.
    virtual std::optional<QString> PedirTexto(const QString &titulo, const QString &etiqueta,
                                              const QString &inicial) = 0;
};

// Installs the implementation in use (not owned). Returns the previous one.
IDialogos *Instalar(IDialogos *dialogos);
IDialogos *Actual();

// Entry points used by the whole program; thread-aware.
Respuesta Mensaje(const QString &texto, const QString &titulo, Icono icono, Botones botones);
QString AbrirArchivo(const QString &titulo, const QString &carpeta, const QString &filtro);
QStringList AbrirArchivos(const QString &titulo, const QString &carpeta, const QString &filtro);
QString GuardarArchivo(const QString &titulo, const QString &carpeta, const QString &filtro,
                       const QString &nombre = QString());
QString ElegirCarpeta(const QString &titulo, const QString &carpeta);
std::optional<QString> PedirTexto(const QString &titulo, const QString &etiqueta,
                                  const QString &inicial = QString());

} // namespace Dialogos
