-- The TAVRO database's tables, views and sequences.
--
-- Run statement by statement through the engine when a database is created (DDL commits, as in
-- Oracle), followed by version-1.1.sql, which a database of version 1.0 also takes when it is
-- opened. Codes are NUMBER(p) so that they read back as whole numbers; amounts and rates keep
-- a scale. Only the one row of TAVRO.CONFIG_TAVRO is inserted here: everything else is data,
-- loaded by the seed or by the users.

-- Session scratch rows through which the host hands its parameters to a routine library.
CREATE TABLE TAVRO.TAVRO_SESSION (
  NAME    VARCHAR2(100) NOT NULL,
  C_VALUE VARCHAR2(4000),
  N_VALUE NUMBER
);

-- The one configuration row of the installation.
CREATE TABLE TAVRO.CONFIG_TAVRO (
  ID_CONFIG    NUMBER(1) NOT NULL PRIMARY KEY CHECK (ID_CONFIG = 1),
  NOME_SISTEMA VARCHAR2(60) NOT NULL,
  VERSAO_BANCO VARCHAR2(20) NOT NULL
);
INSERT INTO TAVRO.CONFIG_TAVRO (ID_CONFIG, NOME_SISTEMA, VERSAO_BANCO)
  VALUES (1, 'TAVRO - Sistemas Corporativos', '1.0');

-- Companies of the group. A branch is a company too; TAVRO_FIS.FILIAL ties it to its parent.
CREATE TABLE TAVRO_FIS.EMPRESA (
  CODIGO_EMPRESA     NUMBER(4) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL       VARCHAR2(60) NOT NULL,
  CGC                VARCHAR2(18),
  INSCRICAO_ESTADUAL VARCHAR2(20),
  LOGOTIPO           BLOB
);

-- Branches: CODIGO_EMPRESA is the parent company, CODIGO_EMPRESA_FILIAL the branch's own
-- company; COLIGADA 1 marks an affiliated company of the group, 0 a plain branch.
CREATE TABLE TAVRO_FIS.FILIAL (
  ID_FILIAL             NUMBER(6) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA        NUMBER(4) NOT NULL,
  CODIGO_EMPRESA_FILIAL NUMBER(4) NOT NULL,
  CODIGO_FILIAL         NUMBER(3) NOT NULL,
  COLIGADA              NUMBER(1) DEFAULT 0 NOT NULL CHECK (COLIGADA IN (0, 1))
);

-- Database users. They are identified by the operating system (whoever may open the database
-- file); the login check accepts only the users registered here.
CREATE TABLE TAVRO.USUARIO (
  USUARIO               VARCHAR2(30) NOT NULL PRIMARY KEY,
  NOME                  VARCHAR2(60) NOT NULL,
  CODIGO_EMPRESA_PADRAO NUMBER(4)
);

-- The companies each user may work with.
CREATE TABLE TAVRO.USUARIO_EMPRESA (
  USUARIO        VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA NUMBER(4) NOT NULL,
  PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

-- The companies the connection's user may use.
CREATE VIEW TAVRO.EMPRESAS_PERMITIDAS AS
  SELECT UE.CODIGO_EMPRESA
    FROM TAVRO.USUARIO_EMPRESA UE
   WHERE UE.USUARIO = UPPER(USER);

-- Rights per user and screen: 1 forbids inserting, updating or deleting. The screen '*' holds a
-- user's rights on every screen that has no row of its own.
CREATE TABLE TAVRO.DIREITO_TELA (
  USUARIO   VARCHAR2(30) NOT NULL,
  TELA      VARCHAR2(60) NOT NULL,
  NO_INSERT NUMBER(1) DEFAULT 0 NOT NULL CHECK (NO_INSERT IN (0, 1)),
  NO_UPDATE NUMBER(1) DEFAULT 0 NOT NULL CHECK (NO_UPDATE IN (0, 1)),
  NO_DELETE NUMBER(1) DEFAULT 0 NOT NULL CHECK (NO_DELETE IN (0, 1)),
  PRIMARY KEY (USUARIO, TELA)
);

-- The password-protected roles are kept where no session reads them (version-1.1.sql).

-- Chart of accounts per company. CODIGO_CONTA_PAI builds the hierarchy: an account that is
-- nobody's parent is of the last level (analytic).
CREATE TABLE TAVRO_FIS.CONTA_CONTABIL (
  CODIGO_CONTA_CONTABIL NUMBER(8) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA        NUMBER(4) NOT NULL,
  CONTA                 NUMBER(8) NOT NULL,
  CLASSIFICACAO         VARCHAR2(30) NOT NULL,
  DESCRICAO             VARCHAR2(60) NOT NULL,
  ATIVA                 NUMBER(1) DEFAULT 1 NOT NULL CHECK (ATIVA IN (0, 1)),
  CODIGO_CONTA_PAI      NUMBER(8)
);
CREATE UNIQUE INDEX TAVRO_FIS.UK_CONTA_CONTABIL ON TAVRO_FIS.CONTA_CONTABIL (CODIGO_EMPRESA, CONTA);
-- Whether an account has children (POSSUI_FILHOS) is asked for every entry posted.
CREATE INDEX TAVRO_FIS.IX_CONTA_CONTABIL_PAI ON TAVRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_PAI);

-- Accounting histories (standard entry texts).
CREATE TABLE TAVRO_FIS.HISTORICO (
  ID_HISTORICO     NUMBER(6) NOT NULL PRIMARY KEY,
  CODIGO_HISTORICO NUMBER(6) NOT NULL,
  DESCRICAO        VARCHAR2(60) NOT NULL
);

-- What the online accounting could not post; a scratch table, cleared whole by its users.
CREATE TABLE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA NUMBER(4),
  DATA           DATE,
  CHAVE          NUMBER(10),
  ESPECIE        VARCHAR2(30),
  DOCUMENTO      VARCHAR2(30),
  DESCRICAO_ERRO VARCHAR2(2000)
);

-- Ledger entries posted by the online accounting.
CREATE TABLE TAVRO_FIS.LANCAMENTO_CONTABIL (
  ID_LANCAMENTO         NUMBER(12) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA        NUMBER(4) NOT NULL,
  ID_FILIAL             NUMBER(6),
  DATA                  DATE NOT NULL,
  CODIGO_CONTA_CONTABIL NUMBER(8) NOT NULL,
  DEBITO_CREDITO        VARCHAR2(1) NOT NULL CHECK (DEBITO_CREDITO IN ('D', 'C')),
  VALOR                 NUMBER(15,2) NOT NULL,
  ID_HISTORICO          NUMBER(6),
  COMPLEMENTO           VARCHAR2(200),
  ORIGEM                VARCHAR2(20) NOT NULL,
  ID_TITULO             NUMBER(10)
);
CREATE SEQUENCE TAVRO_FIS.SQ_LANCAMENTO_CONTABIL START WITH 1 INCREMENT BY 1;

-- ISO 4217 currency codes, loaded from the system's list.
CREATE TABLE TAVRO_FIN.CODIGO_MOEDA (
  CODIGO_ISO VARCHAR2(3) NOT NULL PRIMARY KEY,
  NUMERO     VARCHAR2(3),
  NOME       VARCHAR2(100) NOT NULL
);
CREATE VIEW TAVRO_FIN.V_CODIGO_MOEDA AS
  SELECT M.CODIGO_ISO, M.NUMERO, M.NOME
    FROM TAVRO_FIN.CODIGO_MOEDA M;

-- Currencies and economic indexes.
CREATE TABLE TAVRO_FIN.INDICE (
  CODIGO_INDICE                NUMBER(6) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(60),
  TIPO                         VARCHAR2(1) DEFAULT 'D' CHECK (TIPO IN ('D', 'S', 'Q', 'M', 'A')),
  MASCARA                      VARCHAR2(30),
  CIFRA                        VARCHAR2(10),
  EXTENSO_SINGULAR             VARCHAR2(40),
  EXTENSO_PLURAL               VARCHAR2(40),
  UTILIZA_COTACAO_COMPRA_VENDA NUMBER(1) DEFAULT 0 CHECK (UTILIZA_COTACAO_COMPRA_VENDA IN (0, 1)),
  CODIGO_MOEDA                 VARCHAR2(3)
);

-- Ledger accounts of a currency per company, for the exchange-rate correction.
CREATE TABLE TAVRO_FIN.INDICE_CONTA_CONTABIL (
  ID_INDICE_CONTA_CONTABIL     NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_INDICE                NUMBER(6) NOT NULL,
  CODIGO_EMPRESA               NUMBER(4) NOT NULL,
  CONTA_VAR_MONETARIA_POSITIVA NUMBER(8),
  CONTA_VAR_MONETARIA_NEGATIVA NUMBER(8),
  CONTA_VAR_ADIANTA_POSITIVA   NUMBER(8),
  CONTA_VAR_ADIANTA_NEGATIVA   NUMBER(8),
  ID_HISTORICO_CONTABIL        NUMBER(6),
  VARIACAO_CAMBIAL             VARCHAR2(1) DEFAULT 'F' CHECK (VARIACAO_CAMBIAL IN ('F', 'E')),
  DIAS_COTACAO                 NUMBER(1) DEFAULT 0 CHECK (DIAS_COTACAO BETWEEN -3 AND 3)
);
CREATE SEQUENCE TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL START WITH 1 INCREMENT BY 1;

-- Daily quotations: the value of one unit of the currency in the national currency.
CREATE TABLE TAVRO_FIN.COTACAO (
  CODIGO_INDICE NUMBER(6) NOT NULL,
  DATA          DATE NOT NULL,
  VALOR         NUMBER(18,6) NOT NULL CHECK (VALOR > 0),
  PRIMARY KEY (CODIGO_INDICE, DATA)
);

-- Open items in foreign currency: receivables (R) and payables (P), advances among them.
-- ID_FILIAL is the branch (TAVRO_FIS.FILIAL), null for the head office; CODIGO_CONTA_CONTABIL
-- is the account of the customer or supplier; DATA_BAIXA is the settlement, null while open.
CREATE TABLE TAVRO_FIN.TITULO_MOEDA (
  ID_TITULO             NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA        NUMBER(4) NOT NULL,
  ID_FILIAL             NUMBER(6),
  TIPO                  VARCHAR2(1) NOT NULL CHECK (TIPO IN ('R', 'P')),
  ADIANTAMENTO          NUMBER(1) DEFAULT 0 NOT NULL CHECK (ADIANTAMENTO IN (0, 1)),
  DOCUMENTO             VARCHAR2(30) NOT NULL,
  CODIGO_INDICE         NUMBER(6) NOT NULL,
  VALOR_MOEDA           NUMBER(15,2) NOT NULL,
  DATA_FATURAMENTO      DATE NOT NULL,
  DATA_EMBARQUE         DATE,
  DATA_BAIXA            DATE,
  CODIGO_CONTA_CONTABIL NUMBER(8)
);
