-- Versión 2: la base registra la versión de su esquema, una fila por versión alcanzada.
SET NAMES utf8mb4;

CREATE TABLE versiones (
  version int NOT NULL,
  script varchar(100) NOT NULL,
  aplicada datetime NOT NULL DEFAULT current_timestamp(),
  PRIMARY KEY (version)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO versiones (version, script) VALUES (2, '0002-versiones.sql');
