-- Versión 11: en una mutual con varias oficinas (un cluster Galera) cada oficina tiene su servidor
-- y su propio código de lugar. lugares_nodo da el código de cada servidor por su nombre de nodo
-- (wsrep_node_name); un servidor que no figura, o que no es parte de un cluster, usa el de
-- configuracion, como hasta ahora.
SET NAMES utf8mb4;

CREATE TABLE lugares_nodo (
  nodo varchar(64) NOT NULL,
  idlugar char(3) NOT NULL,
  PRIMARY KEY (nodo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO versiones (version, script) VALUES (11, '0011-lugares-nodo.sql');
