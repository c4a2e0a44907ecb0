#pragma once
// Spreadsheet listings as .xlsx workbooks, over libxlsxwriter. Rows and columns are numbered
// from 1 (row 1, column 1 is A1), as the listings give them. Nothing reaches the file until
// Guardar, which writes it whole or not at all.
//
//   const QString ruta = ElegirArchivoXlsx(QStringLiteral("Reporte Parametrizado de Socios"));
//   if (ruta.isEmpty())
//       return;                                   // cancelled
//   TLibroXlsx libro(ruta, TLibroXlsx::FilasEnOrden); // large listings: rows written in order
//   THojaXlsx &hoja = libro.Hoja(QStringLiteral("Hoja1"));
//   hoja.Texto(1, 1, QStringLiteral("DEPENDENCIA: TODAS"), TFormatoCelda::Negrita());
//   hoja.Fecha(4, 6, QDate(1970, 5, 1));             // "dd/mm/yyyy"
//   hoja.Centavos(4, 27, 150050);                    // 1500.50, two decimals
//   hoja.AnchoColumna(2, 30);
//   libro.Guardar();

#include "platform/Exception.h"

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

ORBELIA_EXCEPCION(EPlanilla, Exception);

struct TFormatoCelda
{
    bool negrita = false;
    bool cursiva = false;
    QString numero; // Excel number format: "dd/mm/yyyy", "0.00"; empty is General

    static TFormatoCelda Fecha() { return {false, false, QStringLiteral("dd/mm/yyyy")}; }
    static TFormatoCelda DosDecimales() { return {false, false, QStringLiteral("0.00")}; }
    static TFormatoCelda Negrita() { return {true, false, QString()}; }
    TFormatoCelda ConNegrita(bool si = true) const;
    TFormatoCelda ConCursiva(bool si = true) const;
    bool operator==(const TFormatoCelda &) const = default;
};

class TLibroXlsx;

class THojaXlsx
{
public:
    const QString &Nombre() const { return m_nombre; }

    void Texto(int fila, int columna, const QString &texto, const TFormatoCelda &formato = {});
    void Numero(int fila, int columna, double valor, const TFormatoCelda &formato = {});
    // An amount in cents, written as its decimal value with two decimals.
    void Centavos(int fila, int columna, qint64 centavos,
                  const TFormatoCelda &formato = TFormatoCelda::DosDecimales());
    // A date cell; an invalid date leaves the cell empty with the format.
    void Fecha(int fila, int columna, const QDate &fecha,
               const TFormatoCelda &formato = TFormatoCelda::Fecha());
    // Width in characters, as Excel measures it.
    void AnchoColumna(int columna, double ancho);

private:
    friend class TLibroXlsx;
    THojaXlsx(TLibroXlsx &libro, lxw_worksheet *hoja, QString nombre);
    void Comprobar(int resultado, int fila, int columna) const;

    TLibroXlsx &m_libro;
    lxw_worksheet *m_hoja;
    QString m_nombre;
};

class TLibroXlsx
{
public:
    enum TModo {
        Libre,       // cells in any order; the whole workbook stays in memory
        FilasEnOrden // rows written top to bottom, each only while it is the last one; memory
                     // stays flat however many rows (writing above the last row raises)
    };

    // Raises EPlanilla when the file's folder cannot be written.
    explicit TLibroXlsx(const QString &ruta, TModo modo = Libre);
    ~TLibroXlsx(); // without Guardar, nothing is left on disk
    TLibroXlsx(const TLibroXlsx &) = delete;
    TLibroXlsx &operator=(const TLibroXlsx &) = delete;

    // The sheet of that name, created (after the others) on first use.
    THojaXlsx &Hoja(const QString &nombre);
    // Writes the workbook under its name, replacing a file that was there. Raises EPlanilla.
    void Guardar();

private:
    friend class THojaXlsx;
    lxw_format *Formato(const TFormatoCelda &formato);

    QString m_ruta;
    QString m_temporal;
    lxw_workbook *m_libro = nullptr;
    std::vector<std::unique_ptr<THojaXlsx>> m_hojas;
    std::map<std::tuple<bool, bool, QString>, lxw_format *> m_formatos;
};

// Asks for a workbook's file through the dialog seam, offering "*.xlsx", and adds the
// extension when the name lacks it. Empty when the user cancels.
QString ElegirArchivoXlsx(const QString &titulo, const QString &carpeta = QString(),
                          const QString &nombre = QString());
