#pragma once
// INI files with the semantics of Windows profile files: sections and keys are found without
// regard to case, values are kept as written (surrounding blanks aside), and writing one key
// rewrites only that line, keeping the rest of the file as it was.

#include "platform/Exception.h"

#include <QString>
#include <QStringList>
#include <vector>

// A settings file that cannot be written, or a value that cannot be stored in one.
ORBELIA_EXCEPCION(EIniError, Exception);

class TIniFile
{
public:
    explicit TIniFile(QString ruta);

    const QString &Ruta() const { return m_ruta; }
    // Whether the file is there and can be read.
    bool Legible() const;

    QString ReadString(const QString &seccion, const QString &clave,
                       const QString &porDefecto = QString()) const;
    int ReadInteger(const QString &seccion, const QString &clave, int porDefecto) const;
    bool SectionExists(const QString &seccion) const;
    bool ValueExists(const QString &seccion, const QString &clave) const;
    QStringList ReadSection(const QString &seccion) const; // keys of the section, in file order
    QStringList ReadSections() const;

    // Each write re-reads the file, changes it and saves it at once, in the file's own encoding
    // and line ends. EIniError when it cannot be saved, or when a section, key or value holds a
    // line break (which would add lines of its own to the file).
    void WriteString(const QString &seccion, const QString &clave, const QString &valor);
    void WriteInteger(const QString &seccion, const QString &clave, int valor);
    void DeleteKey(const QString &seccion, const QString &clave);
    void EraseSection(const QString &seccion);

private:
    struct TFormato
    {
        bool utf16 = false;
        bool bigEndian = false;
        QString finDeLinea = QStringLiteral("\r\n");
    };
    std::vector<QString> Leer(TFormato *formato = nullptr) const;
    void Escribir(const std::vector<QString> &lineas, const TFormato &formato) const;
    static void Verificar(const QString &seccion, const QString &clave, const QString &valor);
    // Index range [inicio, fin) of the section's body; inicio = -1 when absent.
    static void UbicarSeccion(const std::vector<QString> &lineas, const QString &seccion,
                              int &cabecera, int &fin);
    static bool EsClave(const QString &linea, const QString &clave, QString *valor = nullptr);

    QString m_ruta;
};
