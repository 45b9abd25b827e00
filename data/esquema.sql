-- The job database: aircraft, pilots, clients and their areas, flow-rate types, jobs and their
-- phases, and the single row of settings. Keys are given by the program (highest plus one), never
-- by the engine. A row is deleted by marking Deletado = 'S'; the ...Ativo views leave such rows
-- out and take appends and edits through INSTEAD OF triggers, so the rows land in the tables.
-- Text compares and sorts without regard to case. Decimal columns keep their scale in the
-- declared type; the program rounds to it before writing. Dates are text 'YYYY-MM-DD HH:MM:SS'.

CREATE TABLE Aviao (
    IdAviao      INTEGER PRIMARY KEY,
    Prefixo      VARCHAR(50) COLLATE NOCASE,
    Aviao        VARCHAR(50) COLLATE NOCASE,
    Deletado     VARCHAR(1) COLLATE NOCASE,
    LivreTexto1  VARCHAR(50),
    LivreTexto2  VARCHAR(50),
    LivreNumero1 NUMERIC(18,0),
    LivreNumero2 NUMERIC(18,0)
);

CREATE TABLE Cliente (
    IdCliente    INTEGER PRIMARY KEY,
    Nome         VARCHAR(50) COLLATE NOCASE,
    Deletado     VARCHAR(1) COLLATE NOCASE,
    LivreTexto1  VARCHAR(50),
    LivreTexto2  VARCHAR(50),
    LivreNumero1 NUMERIC(18,0),
    LivreNumero2 NUMERIC(18,0)
);
CREATE INDEX Nome ON Cliente (Nome);

CREATE TABLE Area (
    IdArea       INTEGER PRIMARY KEY,
    IdCliente    INTEGER,
    Descricao    VARCHAR(50) COLLATE NOCASE,
    Deletado     VARCHAR(1) COLLATE NOCASE,
    LivreTexto1  VARCHAR(50),
    LivreTexto2  VARCHAR(50),
    LivreNumero1 NUMERIC(18,0),
    LivreNumero2 NUMERIC(18,0)
);
CREATE INDEX AreaCliente ON Area (IdCliente, Descricao);

CREATE TABLE Piloto (
    IdPiloto     INTEGER PRIMARY KEY,
    Nome         VARCHAR(50) COLLATE NOCASE,
    DAC          VARCHAR(50) COLLATE NOCASE,
    Deletado     VARCHAR(1) COLLATE NOCASE,
    LivreTexto1  VARCHAR(50),
    LivreTexto2  VARCHAR(50),
    LivreNumero1 NUMERIC(18,0),
    LivreNumero2 NUMERIC(18,0)
);

CREATE TABLE TipoVasao (
    IdTipoVasao  INTEGER PRIMARY KEY,
    Descricao    VARCHAR(50) COLLATE NOCASE,
    Deletado     VARCHAR(1) COLLATE NOCASE,
    LivreTexto1  VARCHAR(50),
    LivreTexto2  VARCHAR(50),
    LivreNumero1 NUMERIC(18,0),
    LivreNumero2 NUMERIC(18,0)
);
-- The order of the "Tipo" list.
CREATE INDEX PrefixoIdx ON TipoVasao (Descricao, IdTipoVasao);

-- The flow rate keeps decimals: 0,5 L/ha is a real rate, and the keyboard offers the comma.
CREATE TABLE Trabalho (
    IdTrabalho   INTEGER PRIMARY KEY,
    IdArea       INTEGER,
    IdAviao      INTEGER,
    IdPiloto     INTEGER,
    Produto      VARCHAR(50) COLLATE NOCASE,
    IdTipoVasao  INTEGER,
    Vasao        NUMERIC(18,4),
    LarguraFaixa NUMERIC(18,4),
    OverSpray    NUMERIC(18,4),
    Deletado     VARCHAR(1) COLLATE NOCASE,
    LivreTexto1  VARCHAR(50),
    LivreTexto2  VARCHAR(50),
    LivreNumero1 NUMERIC(18,4),
    LivreNumero2 NUMERIC(18,4)
);
CREATE INDEX TrabalhoArea ON Trabalho (IdArea);

CREATE TABLE FaseTrabalho (
    IdFaseTrabalho INTEGER PRIMARY KEY,
    IdTrabalho     INTEGER,
    IdPiloto       INTEGER,
    Idaviao        INTEGER,
    Data           DATETIME,
    LarguraFaixa   NUMERIC(18,4),
    Deletado       VARCHAR(1) COLLATE NOCASE,
    LivreTexto1    VARCHAR(50),
    LivreTexto2    VARCHAR(50),
    LivreNumero1   NUMERIC(18,4),
    LivreNumero2   NUMERIC(18,4)
);
CREATE INDEX FaseTrabalhoTrabalho ON FaseTrabalho (IdTrabalho, Data);

CREATE TABLE Hardware (
    PortaGPS              INTEGER,
    VelocidadeGPS         INTEGER,
    PortaSensor           INTEGER,
    LogicaSensorInvertida INTEGER,
    AutoConfigurar        INTEGER,
    Grade                 INTEGER,
    TaxaAtualizacao       INTEGER,
    RumoMagnetico         NUMERIC(18,0),
    IdAviao               INTEGER,
    IdPiloto              INTEGER,
    IdArea                INTEGER,
    IdTipoVasao           INTEGER,
    LarguraFaixa          NUMERIC(18,0),
    Deletado              VARCHAR(1) COLLATE NOCASE,
    LivreTexto1           VARCHAR(50),
    LivreTexto2           VARCHAR(50),
    LivreNumero1          NUMERIC(18,0),
    LivreNumero2          NUMERIC(18,0)
);

-- Live rows. An empty or missing mark counts as live.
CREATE VIEW AviaoAtivo AS SELECT * FROM Aviao WHERE coalesce(Deletado, '') <> 'S';
CREATE VIEW ClienteAtivo AS SELECT * FROM Cliente WHERE coalesce(Deletado, '') <> 'S';
CREATE VIEW AreaAtivo AS SELECT * FROM Area WHERE coalesce(Deletado, '') <> 'S';
CREATE VIEW PilotoAtivo AS SELECT * FROM Piloto WHERE coalesce(Deletado, '') <> 'S';
CREATE VIEW TrabalhoAtivo AS
    SELECT * FROM Trabalho WHERE coalesce(Deletado, '') <> 'S' ORDER BY IdTrabalho;
CREATE VIEW FaseTrabalhoAtivo AS SELECT * FROM FaseTrabalho WHERE coalesce(Deletado, '') <> 'S';

CREATE TRIGGER AviaoAtivoInsere INSTEAD OF INSERT ON AviaoAtivo BEGIN
    INSERT INTO Aviao (IdAviao, Prefixo, Aviao, Deletado, LivreTexto1, LivreTexto2, LivreNumero1, LivreNumero2)
    VALUES (NEW.IdAviao, NEW.Prefixo, NEW.Aviao, NEW.Deletado, NEW.LivreTexto1, NEW.LivreTexto2,
            NEW.LivreNumero1, NEW.LivreNumero2);
END;
CREATE TRIGGER AviaoAtivoAltera INSTEAD OF UPDATE ON AviaoAtivo BEGIN
    UPDATE Aviao SET IdAviao = NEW.IdAviao, Prefixo = NEW.Prefixo, Aviao = NEW.Aviao, Deletado = NEW.Deletado,
        LivreTexto1 = NEW.LivreTexto1, LivreTexto2 = NEW.LivreTexto2, LivreNumero1 = NEW.LivreNumero1,
        LivreNumero2 = NEW.LivreNumero2
    WHERE IdAviao = OLD.IdAviao;
END;
CREATE TRIGGER AviaoAtivoExclui INSTEAD OF DELETE ON AviaoAtivo BEGIN
    DELETE FROM Aviao WHERE IdAviao = OLD.IdAviao;
END;

CREATE TRIGGER ClienteAtivoInsere INSTEAD OF INSERT ON ClienteAtivo BEGIN
    INSERT INTO Cliente (IdCliente, Nome, Deletado, LivreTexto1, LivreTexto2, LivreNumero1, LivreNumero2)
    VALUES (NEW.IdCliente, NEW.Nome, NEW.Deletado, NEW.LivreTexto1, NEW.LivreTexto2, NEW.LivreNumero1,
            NEW.LivreNumero2);
END;
CREATE TRIGGER ClienteAtivoAltera INSTEAD OF UPDATE ON ClienteAtivo BEGIN
    UPDATE Cliente SET IdCliente = NEW.IdCliente, Nome = NEW.Nome, Deletado = NEW.Deletado,
        LivreTexto1 = NEW.LivreTexto1, LivreTexto2 = NEW.LivreTexto2, LivreNumero1 = NEW.LivreNumero1,
        LivreNumero2 = NEW.LivreNumero2
    WHERE IdCliente = OLD.IdCliente;
END;
CREATE TRIGGER ClienteAtivoExclui INSTEAD OF DELETE ON ClienteAtivo BEGIN
    DELETE FROM Cliente WHERE IdCliente = OLD.IdCliente;
END;

CREATE TRIGGER AreaAtivoInsere INSTEAD OF INSERT ON AreaAtivo BEGIN
    INSERT INTO Area (IdArea, IdCliente, Descricao, Deletado, LivreTexto1, LivreTexto2, LivreNumero1, LivreNumero2)
    VALUES (NEW.IdArea, NEW.IdCliente, NEW.Descricao, NEW.Deletado, NEW.LivreTexto1, NEW.LivreTexto2,
            NEW.LivreNumero1, NEW.LivreNumero2);
END;
CREATE TRIGGER AreaAtivoAltera INSTEAD OF UPDATE ON AreaAtivo BEGIN
    UPDATE Area SET IdArea = NEW.IdArea, IdCliente = NEW.IdCliente, Descricao = NEW.Descricao,
        Deletado = NEW.Deletado, LivreTexto1 = NEW.LivreTexto1, LivreTexto2 = NEW.LivreTexto2,
        LivreNumero1 = NEW.LivreNumero1, LivreNumero2 = NEW.LivreNumero2
    WHERE IdArea = OLD.IdArea;
END;
CREATE TRIGGER AreaAtivoExclui INSTEAD OF DELETE ON AreaAtivo BEGIN
    DELETE FROM Area WHERE IdArea = OLD.IdArea;
END;

CREATE TRIGGER PilotoAtivoInsere INSTEAD OF INSERT ON PilotoAtivo BEGIN
    INSERT INTO Piloto (IdPiloto, Nome, DAC, Deletado, LivreTexto1, LivreTexto2, LivreNumero1, LivreNumero2)
    VALUES (NEW.IdPiloto, NEW.Nome, NEW.DAC, NEW.Deletado, NEW.LivreTexto1, NEW.LivreTexto2, NEW.LivreNumero1,
            NEW.LivreNumero2);
END;
CREATE TRIGGER PilotoAtivoAltera INSTEAD OF UPDATE ON PilotoAtivo BEGIN
    UPDATE Piloto SET IdPiloto = NEW.IdPiloto, Nome = NEW.Nome, DAC = NEW.DAC, Deletado = NEW.Deletado,
        LivreTexto1 = NEW.LivreTexto1, LivreTexto2 = NEW.LivreTexto2, LivreNumero1 = NEW.LivreNumero1,
        LivreNumero2 = NEW.LivreNumero2
    WHERE IdPiloto = OLD.IdPiloto;
END;
CREATE TRIGGER PilotoAtivoExclui INSTEAD OF DELETE ON PilotoAtivo BEGIN
    DELETE FROM Piloto WHERE IdPiloto = OLD.IdPiloto;
END;

CREATE TRIGGER TrabalhoAtivoInsere INSTEAD OF INSERT ON TrabalhoAtivo BEGIN
    INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, Vasao, LarguraFaixa,
                          OverSpray, Deletado, LivreTexto1, LivreTexto2, LivreNumero1, LivreNumero2)
    VALUES (NEW.IdTrabalho, NEW.IdArea, NEW.IdAviao, NEW.IdPiloto, NEW.Produto, NEW.IdTipoVasao, NEW.Vasao,
            NEW.LarguraFaixa, NEW.OverSpray, NEW.Deletado, NEW.LivreTexto1, NEW.LivreTexto2,
            NEW.LivreNumero1, NEW.LivreNumero2);
END;
CREATE TRIGGER TrabalhoAtivoAltera INSTEAD OF UPDATE ON TrabalhoAtivo BEGIN
    UPDATE Trabalho SET IdTrabalho = NEW.IdTrabalho, IdArea = NEW.IdArea, IdAviao = NEW.IdAviao,
        IdPiloto = NEW.IdPiloto, Produto = NEW.Produto, IdTipoVasao = NEW.IdTipoVasao, Vasao = NEW.Vasao,
        LarguraFaixa = NEW.LarguraFaixa, OverSpray = NEW.OverSpray, Deletado = NEW.Deletado,
        LivreTexto1 = NEW.LivreTexto1, LivreTexto2 = NEW.LivreTexto2, LivreNumero1 = NEW.LivreNumero1,
        LivreNumero2 = NEW.LivreNumero2
    WHERE IdTrabalho = OLD.IdTrabalho;
END;
CREATE TRIGGER TrabalhoAtivoExclui INSTEAD OF DELETE ON TrabalhoAtivo BEGIN
    DELETE FROM Trabalho WHERE IdTrabalho = OLD.IdTrabalho;
END;

CREATE TRIGGER FaseTrabalhoAtivoInsere INSTEAD OF INSERT ON FaseTrabalhoAtivo BEGIN
    INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, IdPiloto, Idaviao, Data, LarguraFaixa, Deletado,
                              LivreTexto1, LivreTexto2, LivreNumero1, LivreNumero2)
    VALUES (NEW.IdFaseTrabalho, NEW.IdTrabalho, NEW.IdPiloto, NEW.Idaviao, NEW.Data, NEW.LarguraFaixa,
            NEW.Deletado, NEW.LivreTexto1, NEW.LivreTexto2, NEW.LivreNumero1, NEW.LivreNumero2);
END;
CREATE TRIGGER FaseTrabalhoAtivoAltera INSTEAD OF UPDATE ON FaseTrabalhoAtivo BEGIN
    UPDATE FaseTrabalho SET IdFaseTrabalho = NEW.IdFaseTrabalho, IdTrabalho = NEW.IdTrabalho,
        IdPiloto = NEW.IdPiloto, Idaviao = NEW.Idaviao, Data = NEW.Data, LarguraFaixa = NEW.LarguraFaixa,
        Deletado = NEW.Deletado, LivreTexto1 = NEW.LivreTexto1, LivreTexto2 = NEW.LivreTexto2,
        LivreNumero1 = NEW.LivreNumero1, LivreNumero2 = NEW.LivreNumero2
    WHERE IdFaseTrabalho = OLD.IdFaseTrabalho;
END;
CREATE TRIGGER FaseTrabalhoAtivoExclui INSTEAD OF DELETE ON FaseTrabalhoAtivo BEGIN
    DELETE FROM FaseTrabalho WHERE IdFaseTrabalho = OLD.IdFaseTrabalho;
END;

-- One row per live job with its area, client, aircraft, flow-rate type and the dates of its
-- first and latest phases. Outer joins, so a job stays listed whatever its references hold.
CREATE VIEW ListaUltimoTrabalho AS
SELECT T.IdTrabalho AS "T.IdTrabalho",
       T.IdArea AS "T.IdArea",
       T.IdAviao AS "T.IdAviao",
       T.IdPiloto AS IdPiloto,
       T.LarguraFaixa AS LarguraFaixa,
       T.OverSpray AS OverSpray,
       T.Produto AS Produto,
       T.Vasao AS Vasao,
       T.IdTipoVasao AS "T.IdTipoVasao",
       F.IdTrabalho AS "F.IdTrabalho",
       F.Ultimo AS Ultimo,
       C.IdCliente AS "C.IdCliente",
       C.Nome AS Nome,
       A.IdArea AS "A.IdArea",
       A.IdCliente AS "A.IdCliente",
       A.Descricao AS "A.Descricao",
       av.IdAviao AS "av.IdAviao",
       av.Prefixo AS Prefixo,
       av.Aviao AS Aviao,
       Tv.IdTipoVasao AS "Tv.IdTipoVasao",
       Tv.Descricao AS "Tv.Descricao",
       F.Primeiro AS Primeiro
FROM TrabalhoAtivo AS T
LEFT JOIN Area AS A ON A.IdArea = T.IdArea
LEFT JOIN Cliente AS C ON C.IdCliente = A.IdCliente
LEFT JOIN Aviao AS av ON av.IdAviao = T.IdAviao
LEFT JOIN TipoVasao AS Tv ON Tv.IdTipoVasao = T.IdTipoVasao
LEFT JOIN (SELECT IdTrabalho, min(Data) AS Primeiro, max(Data) AS Ultimo
           FROM FaseTrabalhoAtivo GROUP BY IdTrabalho) AS F ON F.IdTrabalho = T.IdTrabalho;
