#pragma once
// One text file read or written as fixed-width fields: ISO-8859-1, one byte per character on
// disk, lines ended by CR LF. Reading checks every line end: a line ended by a bare LF, or one
// holding a bare CR, is refused with its line number, so a file from another system is never
// read with its fields out of place.

#include "collections/UInterfazSistema.h"
#include "platform/Exception.h"

#include <QFile>
#include <QString>
#include <memory>

ORBELIA_EXCEPCION(EInterfazArchivoPlano, Exception);
ORBELIA_EXCEPCION(EImposibleLeerArchivo, EInterfazArchivoPlano);

class TInterfazArchivoPlano : public TInterfazSistema
{
public:
    TInterfazArchivoPlano(const QString &ruta, const QString &nombreArchivo);
    ~TInterfazArchivoPlano() override; // closes, without reporting
    TInterfazArchivoPlano(const TInterfazArchivoPlano &) = delete;
    TInterfazArchivoPlano &operator=(const TInterfazArchivoPlano &) = delete;

    // The folder joined with the name; the folder may have been written on Windows (its '\'
    // separate folders too). Just the name when there is no folder.
    static QString UnirRuta(const QString &ruta, const QString &nombre);

    // Resets Tamano and Posicion; creates the folder with its missing parents; writing
    // truncates the file, reading takes its size first. False (and closed) on any failure.
    bool Abrir(bool escritura, bool tolerante);
    // Exactly ancho characters: the text cut to ancho and padded with blanks on the right
    // (alinearIzquierda) or on the left. EInterfazArchivoPlano when a character has no
    // ISO-8859-1 byte.
    void Escribir(const QString &texto, int ancho, bool alinearIzquierda);
    // Writing: ends the line. Reading: the next line into Linea (empty at the end of the file),
    // Columna back to 1; EInterfazArchivoPlano when its line end is not CR LF.
    void NuevaLinea();
    // ancho characters of Linea from Columna (fewer at the end of the line, when tolerant).
    // Strict: a line too short leaves texto as it was and nothing advances.
    void Leer(QString &texto, int ancho);
    void Saltear(int ancho);
    // The end of the file was reached and Linea is empty.
    bool FinDeArchivo() const;
    // Appends every line of another text file (the same line-end rules), each ended.
    void AgregarArchivo(const QString &ruta, const QString &nombre);
    // Closes when open and resets Tamano and Posicion; EInterfazArchivoPlano when what was
    // written could not be stored (the file then stays open).
    void Cerrar();

    const QString &Ruta() const { return m_ruta; }
    const QString &NombreArchivo() const { return m_nombre; }
    QString RutaCompleta() const { return UnirRuta(m_ruta, m_nombre); }
    const QString &Linea() const { return m_linea; }
    int Columna() const { return m_columna; }
    // 1-based number of the line in Linea (0 before the first).
    int NumeroLinea() const { return m_numeroLinea; }
    bool ModoEscritura() const { return m_escritura; }
    bool Tolerante() const { return m_tolerante; }
    qint64 Tamano() const { return m_tamano; }
    qint64 Posicion() const { return m_posicion; }
    bool Abierto() const { return m_abierto; }
    // 1-based column of the first character of Linea that is not printable ASCII; 0 if none.
    int PrimerCaracterNoImprimible() const;

private:
    void EscribirBytes(const QByteArray &bytes);
    // Reads one line of f into linea; false at the end of the file.
    static bool LeerLineaDe(QFile &f, QString &linea, int numero, const QString &archivo);

    QString m_ruta;
    QString m_nombre;
    std::unique_ptr<QFile> m_archivo;
    QString m_linea;
    int m_columna = 1;
    int m_numeroLinea = 0;
    bool m_escritura = false;
    bool m_tolerante = false;
    bool m_abierto = false;
    qint64 m_tamano = 0;
    qint64 m_posicion = 0;
};
