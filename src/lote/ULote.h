#pragma once
// The batch program of the monthly collection cycle: one command line runs one step (send
// closing, orders, intake, collection closing, their undoing, a member's balance, the debt
// listing) through the same logic units, rules, permissions and messages as the screens. It logs
// in as a user of the program and runs only what the user's profiles enable.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace Lote {

// The exit codes scripts rely on.
enum Salida {
    Hecho = 0,     // done
    Rechazado = 1, // refused by a rule, a permission, a login, or a question not answered
    MalUso = 2,    // wrong command line
    Falla = 3      // the database or a file failed (nothing half-written)
};

struct TEntorno
{
    QTextStream &salida;  // results (and the JSON)
    QTextStream &errores; // messages and progress
    // Whether standard error is a terminal: the progress is one line written over.
    bool terminal = false;
    // Asks the user's password without echo; nothing when there is no terminal to ask on.
    std::function<std::optional<QString>(const QString &usuario)> pedirClave;
    // The password given by the environment (ORBELIA_CLAVE), if any.
    std::optional<QString> clave;
};

// Runs the command line (the arguments after the program's name); the exit code.
int Ejecutar(const QStringList &argumentos, TEntorno &entorno);

// The help of the program, or of one command ("" for the list of commands); empty for an
// unknown command.
QString Ayuda(const QString &comando = QString());

} // namespace Lote
