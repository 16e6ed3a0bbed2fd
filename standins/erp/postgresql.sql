-- The stand-in ERP database on PostgreSQL: the ERP's schemas, tables, the
-- history sequence, the procedures as PL/pgSQL functions and the role the
-- connection set-up enables. Statements are separated by a line holding
-- only "/". Run once per database, by a superuser.
create schema tavro
/
create schema tavro_mat
/
create schema tavro_fis
/
create schema tavro_nfe
/
create schema tavro_fin
/
-- Login users are members of this role without its privileges: they work
-- only after the set-up has enabled it with its password.
do $$ begin
  if not exists (select 1 from pg_roles where rolname = 'tavro_user') then
    create role tavro_user nologin;
  end if;
end $$
/
create table tavro.papel_senha (
  papel  text primary key,
  digest text not null
)
/
create table tavro_mat.integracao_api (
  id_integracao_api  integer primary key,
  nome               text not null
)
/
create table tavro_mat.integracao_recurso (
  id_integracao_recurso  bigint primary key,
  id_integracao_api      integer not null references tavro_mat.integracao_api,
  stored_procedure       text,
  nome_recurso           text,
  ponteiro_integracao    text,
  frequencia             integer,
  ultima_mensagem        text
)
/
create table tavro_mat.estado (
  uf            text primary key,
  fuso_horario  text
)
/
create table tavro_fis.empresa (
  codigo_empresa  integer primary key,
  cgc             text not null,
  uf              text
)
/
create table tavro_nfe.parametros (
  codigo_empresa       integer primary key,
  caminho_certificado  text,
  senha_certificado    text
)
/
create table tavro_fin.conta_corrente (
  sequencial_conta_corrente  bigint primary key,
  nome    text,
  cidade  text,
  cep     text,
  uf      text
)
/
create table tavro_fin.banco (
  codigo_banco               integer primary key,
  sequencial_conta_corrente  bigint references tavro_fin.conta_corrente
)
/
create table tavro_fin.parametros_cobranca (
  sequencial_conta_corrente      bigint not null references tavro_fin.conta_corrente,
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
create table tavro_fin.titulo_receber (
  sequencial_titulo_receber  bigint primary key,
  numero_titulo              text not null,
  codigo_empresa             integer not null references tavro_fis.empresa,
  codigo_banco               integer,
  sequencial_conta_corrente  bigint,
  id_especie_cobranca        integer,
  valor_titulo               numeric(15, 2) not null,
  data_baixa                 timestamp,
  data_vencimento            date not null,
  qr_code_copia_cola         text,
  qr_code_id_location        bigint,
  qr_code_location           text,
  qr_code_id_tx              text
)
/
create table tavro_fin.titulo_receber_hist_bolecode (
  id_titulo_receber_histbolecode  bigint primary key,
  sequencial_titulo_receber       bigint not null references tavro_fin.titulo_receber,
  data                            timestamp,
  resultado                       text,
  mensagem                        text,
  json_envio                      text,
  json_retorno                    text
)
/
create sequence tavro_fin.sq_titulo_receberhist_bolecode
/
-- Payments received through the settlement procedure.
create table tavro_fin.titulo_receber_liquidacao (
  id_titulo_receber_histbolecode  bigint not null references tavro_fin.titulo_receber_hist_bolecode,
  codigo_instrucao_cobranca       integer,
  sequencial_titulo_receber       bigint not null references tavro_fin.titulo_receber,
  numero_titulo                   text,
  sequencial_conta_corrente       bigint,
  data_credito                    timestamp,
  valor_pago                      numeric(15, 2) not null,
  numero_comprovante              text not null unique,
  valor_aberto                    numeric(15, 2),
  registrado_em                   timestamp not null
)
/
-- For tests of a lost connection: every call of the settlement draws from
-- this sequence first (never rolled back), then waits as long as told.
create sequence tavro_fin.tentativas_liquidacao
/
create table tavro_fin.espera_liquidacao (
  id       integer primary key check (id = 1),
  segundos double precision not null
)
/
-- TAVRO_USER enabled with its password. The password's digest is read by a
-- definer function, so no login user can read it.
create function tavro.senha_do_papel_confere(p_papel text, p_senha text) returns boolean
language sql security definer set search_path = pg_catalog, pg_temp as $$
  select exists (select 1 from tavro.papel_senha
                  where papel = p_papel
                    and digest = encode(sha256(convert_to(p_senha, 'UTF8')), 'hex'))
$$
/
create function tavro.set_role(p_senha text) returns void language plpgsql as $$
begin
  if not tavro.senha_do_papel_confere('tavro_user', p_senha) then
    raise exception 'senha inválida para o papel TAVRO_USER';
  end if;
  perform set_config('role', 'tavro_user', false);
end
$$
/
create function tavro.set_nls_parameters() returns void language plpgsql as $$
begin
  perform set_config('datestyle', 'ISO, DMY', false);
end
$$
/
create function tavro.set_empresa(p_empresa numeric) returns void language plpgsql as $$
begin
  if not exists (select 1 from tavro_fis.empresa where codigo_empresa = p_empresa) then
    raise exception 'empresa % não encontrada', p_empresa;
  end if;
  perform set_config('tavro.empresa', p_empresa::text, false);
end
$$
/
-- pkg_titulo_receber.valor_aberto: the amount not yet paid of a title.
create function tavro_fin.valor_aberto(p_sequencial bigint) returns numeric language sql stable as $$
  select case when tr.data_baixa is not null then 0
              else tr.valor_titulo - coalesce((select sum(l.valor_pago)
                                                 from tavro_fin.titulo_receber_liquidacao l
                                                where l.sequencial_titulo_receber = tr.sequencial_titulo_receber), 0)
         end
    from tavro_fin.titulo_receber tr
   where tr.sequencial_titulo_receber = p_sequencial
$$
/
-- pkg_tit_receber_hist_bolecode.processar_liquidacao: records the payment
-- and settles the title once it is fully paid.
create function tavro_fin.processar_liquidacao(
    p_id_tit_receber_histbolecode numeric, p_codigo_instrucao_cobranca numeric,
    p_sequencial_titulo_receber numeric, p_numero_titulo text, p_sequencial_conta_corrente numeric,
    p_data_credito timestamp, p_valor_pago numeric, p_numero_comprovante text, p_valor_aberto numeric)
returns void language plpgsql as $$
declare
  v_espera double precision;
begin
  perform nextval('tavro_fin.tentativas_liquidacao');
  select segundos into v_espera from tavro_fin.espera_liquidacao where id = 1;
  if v_espera is not null then
    perform pg_sleep(v_espera);
  end if;
  if not exists (select 1 from tavro_fin.titulo_receber where sequencial_titulo_receber = p_sequencial_titulo_receber) then
    raise exception 'Título a receber não encontrado';
  end if;
  if exists (select 1 from tavro_fin.titulo_receber
              where sequencial_titulo_receber = p_sequencial_titulo_receber and data_baixa is not null) then
    raise exception 'Título a receber já baixado';
  end if;
  if not exists (select 1 from tavro_fin.titulo_receber_hist_bolecode
                  where id_titulo_receber_histbolecode = p_id_tit_receber_histbolecode) then
    raise exception 'Histórico do boleto híbrido não encontrado';
  end if;
  if exists (select 1 from tavro_fin.titulo_receber_liquidacao where numero_comprovante = p_numero_comprovante) then
    raise exception 'Comprovante de pagamento já registrado';
  end if;
  if coalesce(p_valor_pago, 0) <= 0 then
    raise exception 'Valor pago inválido';
  end if;
  insert into tavro_fin.titulo_receber_liquidacao
    (id_titulo_receber_histbolecode, codigo_instrucao_cobranca, sequencial_titulo_receber, numero_titulo,
     sequencial_conta_corrente, data_credito, valor_pago, numero_comprovante, valor_aberto, registrado_em)
  values
    (p_id_tit_receber_histbolecode, p_codigo_instrucao_cobranca, p_sequencial_titulo_receber, p_numero_titulo,
     p_sequencial_conta_corrente, p_data_credito, p_valor_pago, p_numero_comprovante, p_valor_aberto,
     localtimestamp);
  update tavro_fin.titulo_receber
     set data_baixa = coalesce(p_data_credito, localtimestamp)
   where sequencial_titulo_receber = p_sequencial_titulo_receber
     and tavro_fin.valor_aberto(sequencial_titulo_receber) <= 0;
end
$$
/
grant usage on schema tavro_mat, tavro_fis, tavro_nfe, tavro_fin to tavro_user
/
grant select on all tables in schema tavro_mat, tavro_fis, tavro_nfe, tavro_fin to tavro_user
/
grant update (ultima_mensagem, ponteiro_integracao) on tavro_mat.integracao_recurso to tavro_user
/
grant update (qr_code_id_tx, data_baixa) on tavro_fin.titulo_receber to tavro_user
/
grant insert on tavro_fin.titulo_receber_hist_bolecode, tavro_fin.titulo_receber_liquidacao to tavro_user
/
grant usage on sequence tavro_fin.sq_titulo_receberhist_bolecode, tavro_fin.tentativas_liquidacao to tavro_user
/
revoke all on schema tavro from public
/
grant usage on schema tavro to public
/
revoke all on table tavro.papel_senha from public
