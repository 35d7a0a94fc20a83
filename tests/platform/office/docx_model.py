# Makes and reads Word models for the docx tests with python3-docx.
#   docx_model.py make OUT.docx   -> writes the model described below
#   docx_model.py make-case OUT.docx -> a model whose tags are typed in other letter cases
#   docx_model.py read IN.docx    -> prints the document as JSON
import json
import sys

import docx


def make(path):
    d = docx.Document()
    d.sections[0].header.paragraphs[0].text = "Cabeçalho <<NUMERO_INVOICE>>"
    # A tag that Word split over three runs, the middle one bold.
    p = d.add_paragraph()
    p.add_run("Invoice nº <<NUMERO_")
    p.add_run("INV").bold = True
    p.add_run("OICE>> emitida")
    d.add_paragraph("Repetida: <<NUMERO_INVOICE>> e <<NUMERO_INVOICE>>.")
    d.add_paragraph("Cliente: <<RAZAO_SOCIAL>>")
    d.add_paragraph("Fica: <<NAO_EXISTE>> e <<NUMERO_INVOICE")
    d.add_paragraph("Eco: <<OBSERVACAO>>")
    d.add_paragraph("  <<PORTO>>  ")
    table = d.add_table(rows=1, cols=2)
    table.cell(0, 0).text = "Porto"
    table.cell(0, 1).text = "<<PORTO>>"
    d.save(path)


def make_case(path):
    # Tags typed in other letter cases, one of them split over two runs.
    d = docx.Document()
    d.add_paragraph("Invoice <<numero_invoice>> de <<Numero_Invoice>>")
    p = d.add_paragraph()
    p.add_run("Cliente: <<razao_")
    p.add_run("SOCIAL>>").bold = True
    d.add_paragraph("Fica: <<nao_existe>>")
    d.add_table(rows=1, cols=1).cell(0, 0).text = "<<PORTO>>"
    d.save(path)


def read(path):
    d = docx.Document(path)
    print(json.dumps({
        "paragraphs": [p.text for p in d.paragraphs],
        "runs": [[r.text, bool(r.bold)] for r in d.paragraphs[0].runs],
        "cells": [c.text for row in d.tables[0].rows for c in row.cells],
        "header": d.sections[0].header.paragraphs[0].text,
    }))


{"make": make, "make-case": make_case, "read": read}[sys.argv[1]](sys.argv[2])
