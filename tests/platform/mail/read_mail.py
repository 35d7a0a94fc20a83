# Reads a received message with Python's e-mail parser and prints what the
# mail tests check, as JSON: headers decoded, the plain body, and each
# attachment's name, type, size and SHA-256.
import email
import email.policy
import hashlib
import json
import sys

with open(sys.argv[1], "rb") as f:
    msg = email.message_from_bytes(f.read(), policy=email.policy.default)

body = msg.get_body(preferencelist=("plain",))
out = {
    "subject": str(msg["subject"]),
    "from": str(msg["from"]),
    "to": str(msg["to"]),
    "date": str(msg["date"]),
    "body": body.get_content() if body is not None else None,
    "attachments": [
        {
            "name": part.get_filename(),
            "type": part.get_content_type(),
            "size": len(part.get_payload(decode=True)),
            "sha256": hashlib.sha256(part.get_payload(decode=True)).hexdigest(),
        }
        for part in msg.iter_attachments()
    ],
}
print(json.dumps(out))
