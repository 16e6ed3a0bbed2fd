-- The stand-in ERP database: the tables, the sequence and the procedures the
-- program relies on. Statements are separated by a line holding only "/".
-- The ERP's schemas become prefixes: tavro_mat.estado is tavro_mat_estado.
create table tavro_usuario (
  nome       text primary key,
  sal        text not null,
  hash       text not null,
  iteracoes  integer not null
)
/
create table tavro_mat_integracao_api (
  id_integracao_api  integer primary key,
  nome               text not null
)
/
create table tavro_mat_integracao_recurso (
  id_integracao_recurso  integer primary key,
  id_integracao_api      integer not null references tavro_mat_integracao_api,
  stored_procedure       text,
  nome_recurso           text,
  ponteiro_integracao    text,
  frequencia             integer,
  ultima_mensagem        text
)
/
create table tavro_mat_estado (
  uf            text primary key,
  fuso_horario  text
)
/
create table tavro_fis_empresa (
  codigo_empresa  integer primary key,
  cgc             text not null,
  uf              text
)
/
create table tavro_nfe_parametros (
  codigo_empresa       integer primary key,
  caminho_certificado  text,
  senha_certificado    text
)
/
create table tavro_fin_conta_corrente (
  sequencial_conta_corrente  integer primary key,
  nome    text,
  cidade  text,
  cep     text,
  uf      text
)
/
create table tavro_fin_banco (
  codigo_banco               integer primary key,
  sequencial_conta_corrente  integer references tavro_fin_conta_corrente
)
/
create table tavro_fin_parametros_cobranca (
  sequencial_conta_corrente      integer not null references tavro_fin_conta_corrente,
  id_especie_cobranca            integer not null,
  qr_code_gerar                  integer,
  qr_code_client_id              text,
  qr_code_client_secret          text,
  qr_code_caminho_certificado    text,
  qr_code_caminho_arq_key        text,
  qr_code_chave_pix              text,
  id_instrucao_liquida_bolecode  integer,
  primary key (sequencial_conta_corrente, id_especie_cobranca)
)
/
create table tavro_fin_titulo_receber (
  sequencial_titulo_receber  integer primary key,
  numero_titulo              text not null,
  codigo_empresa             integer not null references tavro_fis_empresa,
  codigo_banco               integer,
  sequencial_conta_corrente  integer,
  id_especie_cobranca        integer,
  valor_titulo               real not null,
  data_baixa                 text,
  data_vencimento            text not null,
  qr_code_copia_cola         text,
  qr_code_id_location        integer,
  qr_code_location           text,
  qr_code_id_tx              text
)
/
create table tavro_fin_titulo_receber_hist_bolecode (
  id_titulo_receber_histbolecode  integer primary key,
  sequencial_titulo_receber       integer not null references tavro_fin_titulo_receber,
  data                            text,
  resultado                       text,
  mensagem                        text,
  json_envio                      text,
  json_retorno                    text
)
/
-- The sequence: each insert draws the next history id.
create table tavro_fin_sq_titulo_receberhist_bolecode (
  id  integer primary key autoincrement
)
/
-- Payments received through the settlement procedure.
create table tavro_fin_titulo_receber_liquidacao (
  id_titulo_receber_histbolecode  integer not null references tavro_fin_titulo_receber_hist_bolecode,
  codigo_instrucao_cobranca       integer,
  sequencial_titulo_receber       integer not null references tavro_fin_titulo_receber,
  numero_titulo                   text,
  sequencial_conta_corrente       integer,
  data_credito                    text,
  valor_pago                      real not null,
  numero_comprovante              text not null unique,
  valor_aberto                    real,
  registrado_em                   text not null
)
/
-- pkg_titulo_receber.valor_aberto: the amount not yet paid of an open title.
create view tavro_fin_valor_aberto as
select tr.sequencial_titulo_receber
     , case when tr.data_baixa is not null then 0
            else round(tr.valor_titulo - coalesce((select sum(l.valor_pago)
                                                     from tavro_fin_titulo_receber_liquidacao l
                                                    where l.sequencial_titulo_receber = tr.sequencial_titulo_receber), 0), 2)
       end valor_aberto
  from tavro_fin_titulo_receber tr
/
-- pkg_tit_receber_hist_bolecode.processar_liquidacao: called by inserting its
-- nine arguments. Records the payment and settles the title once fully paid.
create view tavro_fin_processar_liquidacao as
select null p_id_tit_receber_histbolecode
     , null p_codigo_instrucao_cobranca
     , null p_sequencial_titulo_receber
     , null p_numero_titulo
     , null p_sequencial_conta_corrente
     , null p_data_credito
     , null p_valor_pago
     , null p_numero_comprovante
     , null p_valor_aberto
 where 0
/
create trigger tavro_fin_processar_liquidacao_executa
instead of insert on tavro_fin_processar_liquidacao
begin
  select raise(abort, 'Título a receber não encontrado')
   where not exists (select 1 from tavro_fin_titulo_receber
                      where sequencial_titulo_receber = new.p_sequencial_titulo_receber);
  select raise(abort, 'Título a receber já baixado')
   where exists (select 1 from tavro_fin_titulo_receber
                  where sequencial_titulo_receber = new.p_sequencial_titulo_receber
                    and data_baixa is not null);
  select raise(abort, 'Histórico do boleto híbrido não encontrado')
   where not exists (select 1 from tavro_fin_titulo_receber_hist_bolecode
                      where id_titulo_receber_histbolecode = new.p_id_tit_receber_histbolecode);
  select raise(abort, 'Comprovante de pagamento já registrado')
   where exists (select 1 from tavro_fin_titulo_receber_liquidacao
                  where numero_comprovante = new.p_numero_comprovante);
  select raise(abort, 'Valor pago inválido')
   where coalesce(new.p_valor_pago, 0) <= 0;
  insert into tavro_fin_titulo_receber_liquidacao
    (id_titulo_receber_histbolecode, codigo_instrucao_cobranca, sequencial_titulo_receber, numero_titulo,
     sequencial_conta_corrente, data_credito, valor_pago, numero_comprovante, valor_aberto, registrado_em)
  values
    (new.p_id_tit_receber_histbolecode, new.p_codigo_instrucao_cobranca, new.p_sequencial_titulo_receber,
     new.p_numero_titulo, new.p_sequencial_conta_corrente, new.p_data_credito, new.p_valor_pago,
     new.p_numero_comprovante, new.p_valor_aberto, datetime('now', 'localtime'));
  update tavro_fin_titulo_receber
     set data_baixa = coalesce(new.p_data_credito, datetime('now', 'localtime'))
   where sequencial_titulo_receber = new.p_sequencial_titulo_receber
     and (select va.valor_aberto from tavro_fin_valor_aberto va
           where va.sequencial_titulo_receber = new.p_sequencial_titulo_receber) <= 0;
end
