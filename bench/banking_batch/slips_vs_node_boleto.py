#!/usr/bin/env python3
"""Whole-process speed of `kolva-host slips --batch` against node-boleto 2.3.0.

Both programs get the same generated batch of bank 237 slips (100,000 by
default, about 1 KB of JSON each) and print every slip's barcode and typed
line. The runs alternate (kolva, node, kolva, node, ...) in this one call, so
that a change of the machine's speed touches both alike; each run is a child
process whose CPU time and peak resident memory come from the kernel's own
accounting (wait4). Before timing, the barcodes of the two programs are
compared slip by slip: they must be the same, or the figures mean nothing.

node-boleto (with `moment`, which it loads without declaring it) is installed
with npm into a temporary folder at every run and removed afterwards; nothing
of it is kept. Needs node and npm on PATH and the npm registry.

Run from the repository (after building kolva-host):

    python3 bench/banking_batch/slips_vs_node_boleto.py
    python3 bench/banking_batch/slips_vs_node_boleto.py --host build/bin/kolva-host \
        --slips 100000 --runs 5 --cpu 3 [--baseline-host /other/kolva-host]

--cpu pins every run to one processor (taskset); --baseline-host adds a
third program (another build of kolva-host) to the same alternation, for a
before/after figure. The goal: kolva at least 10 times faster than node-boleto
(ratio of wall times, median of the run-by-run ratios). Exit status 0 when
every run succeeded and the barcodes agree, whether or not the goal is met
(the figures are printed, not judged); 1 otherwise.
"""

import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 10.0

NODE_RUNNER = r"""
// Reads the batch and prints each slip's barcode and typed line, as
// `kolva-host slips --batch` does.
const fs = require('fs');
const Boleto = require('node-boleto').Boleto;
const lote = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
function data(texto) {
  const [a, m, d] = texto.slice(0, 10).split('-').map(Number);
  return new Date(a, m - 1, d);
}
const partes = [];
let tamanho = 0;
lote.Titulos.forEach((t, i) => {
  const conta = t.Cedente.ContaBancaria;
  const b = new Boleto({
    banco: 'bradesco',
    data_emissao: data(t.DataDocumento),
    data_vencimento: data(t.DataVencimento),
    valor: Math.round(Number(t.ValorDocumento) * 100),
    nosso_numero: t.NossoNumero,
    numero_documento: t.NumeroDocumento,
    cedente: t.Cedente.Nome,
    cedente_cnpj: t.Cedente.NumeroCPFCGC,
    agencia: conta.CodigoAgencia,
    codigo_cedente: conta.NumeroConta,
    carteira: t.Carteira,
  });
  const s = 'Título ' + (i + 1) + ': nosso número ' + t.NossoNumero + '\nCódigo de barras : ' + b.barcode_data +
            '\nLinha digitável  : ' + b.linha_digitavel + '\n';
  partes.push(s);
  tamanho += s.length;
  if (tamanho > (1 << 20)) {
    fs.writeSync(1, partes.join(''));
    partes.length = 0;
    tamanho = 0;
  }
});
fs.writeSync(1, partes.join(''));
"""


def titulo(i):
    """One slip of bank 237, as bench_slips_batch.cpp makes them."""
    return {
        "TipoOcorrencia": "toRemessaRegistrar",
        "SeuNumero": "FAT-%d" % i, "NossoNumero": "%d" % (10000000 + i), "Carteira": "09",
        "NumeroDocumento": "NF%d" % i,
        "DataVencimento": "2024-%02d-15" % (1 + i % 12), "DataDocumento": "2024-01-02",
        "DataProcessamento": "2024-01-02",
        "ValorDocumento": "%d.%02d" % (100 + i % 9000, i % 100), "ValorMoraJuros": 0.5, "ValorDesconto": "1.25",
        "EspecieDocumento": "edDuplicataMercantil", "AceiteDocumento": "adNao",
        "LocalPagamento": "Pagável preferencialmente na rede Bradesco ou no Bradesco Expresso",
        "Instrucoes": ["Após o vencimento cobrar multa de 2%", "Juros de 1% ao mês", "Não receber após 30 dias"],
        "Cedente": {
            "Nome": "Frigorífico São João Ltda", "TipoInscricao": "tiPessoaJuridica",
            "NumeroCPFCGC": "12345678000199", "CodigoCedente": "1234567", "DigitoCodigoCedente": "8",
            "ContaBancaria": {"Banco": "237", "CodigoAgencia": "1234", "DigitoAgencia": "5",
                              "NumeroConta": "0012345", "DigitoConta": "6"},
        },
        "Sacado": {
            "Nome": "Cliente Atacadista Número %d Ltda" % i, "TipoInscricao": "tiPessoaJuridica",
            "NumeroCPFCGC": "98765432000188",
            "Endereco": {"Rua": "Avenida das Indústrias", "Numero": "%d" % (i % 1000), "Complemento": "Galpão 3",
                         "Bairro": "Distrito Industrial", "CEP": "01310100", "Cidade": "São Paulo",
                         "Estado": "SP"},
        },
    }


def gerar_lote(caminho, quantidade):
    with open(caminho, "w", encoding="utf-8") as f:
        f.write('{"NumeroArquivo": 1, "DataArquivo": "2024-01-16T10:20:30", "Titulos": [')
        for i in range(quantidade):
            if i:
                f.write(",\n")
            f.write(json.dumps(titulo(i), ensure_ascii=False, indent=1))
        f.write("]}\n")


def codigos(saida):
    """The barcodes of a run's output, in order."""
    prefixo = "Código de barras : "
    return [linha[len(prefixo):] for linha in saida.splitlines() if linha.startswith(prefixo)]


def rodar(argv, env, saida_em=None):
    """One run: (wall s, cpu s, peak MiB, status)."""
    destino = open(saida_em, "wb") if saida_em else open(os.devnull, "wb")
    inicio = time.monotonic()
    with destino:
        p = subprocess.Popen(argv, stdout=destino, stderr=subprocess.PIPE, env=env)
        _, status, uso = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        erro = p.stderr.read()
        p.stderr.close()
    parede = time.monotonic() - inicio
    if p.returncode != 0:
        sys.stderr.write("falhou (%d): %s\n%s" % (p.returncode, " ".join(argv), erro.decode(errors="replace")))
    return parede, uso.ru_utime + uso.ru_stime, uso.ru_maxrss / 1024.0, p.returncode


def achar_host():
    raiz = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for c in (os.path.join(raiz, "build", "bin", "kolva-host"), os.path.join(raiz, "build", "hostapp", "kolva-host")):
        if os.access(c, os.X_OK):
            return c
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--host", default=achar_host(), help="kolva-host to measure (default: build/bin/kolva-host)")
    ap.add_argument("--baseline-host", help="another kolva-host measured in the same alternation")
    ap.add_argument("--slips", type=int, default=100000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--cpu", help="processor to pin every run to (taskset -c)")
    a = ap.parse_args()
    if not a.host or not os.access(a.host, os.X_OK):
        sys.exit("kolva-host não encontrado: use --host")
    for ferramenta in ("node", "npm"):
        if not shutil.which(ferramenta):
            sys.exit("%s não está instalado: a comparação com node-boleto precisa de node e npm" % ferramenta)

    pasta = tempfile.mkdtemp(prefix="bench-slips-")
    try:
        npm = subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--no-save", "--silent",
                              "node-boleto@2.3.0", "moment"], cwd=pasta, capture_output=True, timeout=600)
        if npm.returncode != 0:
            sys.exit("npm install node-boleto@2.3.0 falhou:\n" + npm.stderr.decode(errors="replace"))
        runner = os.path.join(pasta, "node_boleto_lote.js")
        with open(runner, "w") as f:
            f.write(NODE_RUNNER)
        lote = os.path.join(pasta, "lote.json")
        gerar_lote(lote, a.slips)

        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        pino = ["taskset", "-c", a.cpu] if a.cpu else []
        programas = [("kolva", pino + [a.host, "slips", "--batch", lote]),
                     ("node-boleto", pino + ["node", runner, lote])]
        if a.baseline_host:
            programas.append(("kolva-base", pino + [a.baseline_host, "slips", "--batch", lote]))

        # The same barcodes, slip by slip (this run is the warm-up as well).
        referencia = None
        for nome, argv in programas:
            arquivo = os.path.join(pasta, nome + ".txt")
            if rodar(argv, env, arquivo)[3] != 0:
                return 1
            with open(arquivo, encoding="utf-8") as f:
                lidos = codigos(f.read())
            os.unlink(arquivo)
            if len(lidos) != a.slips:
                sys.exit("%s imprimiu %d códigos de barras em vez de %d" % (nome, len(lidos), a.slips))
            if referencia is None:
                referencia = lidos
            elif lidos != referencia:
                i = next(k for k in range(a.slips) if lidos[k] != referencia[k])
                sys.exit("%s difere no título %d: %s em vez de %s" % (nome, i + 1, lidos[i], referencia[i]))

        medidas = {nome: [] for nome, _ in programas}
        for _ in range(a.runs):
            for nome, argv in programas:
                m = rodar(argv, env)
                if m[3] != 0:
                    return 1
                medidas[nome].append(m)

        print("slips --batch, %d títulos (%.1f MiB de JSON), %d execuções alternadas%s"
              % (a.slips, os.path.getsize(lote) / 2**20, a.runs, ", cpu " + a.cpu if a.cpu else ""))
        print("%-12s %10s %10s %10s %10s" % ("programa", "parede s", "cpu s", "pico MiB", "títulos/s"))
        for nome, _ in programas:
            ms = medidas[nome]
            parede = statistics.median(m[0] for m in ms)
            print("%-12s %10.3f %10.3f %10.1f %10.0f" % (nome, parede, statistics.median(m[1] for m in ms),
                                                          max(m[2] for m in ms), a.slips / parede))
        for nome, _ in programas:
            if nome == "node-boleto":
                continue
            parede = statistics.median(n[0] / k[0] for n, k in zip(medidas["node-boleto"], medidas[nome]))
            cpu = statistics.median(n[1] / k[1] for n, k in zip(medidas["node-boleto"], medidas[nome]))
            print("node-boleto / %s: %.1fx (parede), %.1fx (cpu); meta >= %.0fx: %s"
                  % (nome, parede, cpu, GOAL, "atingida" if parede >= GOAL else "NÃO atingida"))
        if a.baseline_host:
            r = statistics.median(b[0] / k[0] for b, k in zip(medidas["kolva-base"], medidas["kolva"]))
            print("kolva-base / kolva: %.2fx (parede)" % r)
        return 0
    finally:
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
