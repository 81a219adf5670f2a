#!/usr/bin/env python3
"""scripts/serve-web over real HTTP: content types, gzip when (and only when) the client accepts
it, the same bytes either way, and nothing outside its folders.

    tests/web/serve_test.py
"""
import gzip
import http.client
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="brine-serve-test-")
        base = pathlib.Path(cls.folder.name)
        cls.page, cls.content = base / "page", base / "content"
        cls.page.mkdir()
        cls.content.mkdir()
        # Compressible like the real files: repeated text, a wasm-like binary.
        cls.files = {
            "brine.html": b"<html>" + b"<p>brine</p>" * 500 + b"</html>",
            "brine.js": b"var Module = {};\n" * 400,
            "brine.wasm": b"\0asm\x01\0\0\0" + bytes(range(256)) * 64,
            "brine.data": b"\x00\x01\x02\x03" * 4000,
            "logo.png": b"\x89PNG\r\n\x1a\n" + b"x" * 3000,
        }
        for name, data in cls.files.items():
            (cls.page / name).write_bytes(data)
        (cls.content / "config.json").write_text('{"a": 1}' * 200)
        (base / "secret.txt").write_text("outside")
        cls.server = subprocess.Popen(
            [sys.executable, str(ROOT / "scripts/serve-web"), "--port", "0", "--quiet",
             "--page", str(cls.page), "--content", str(cls.content)],
            stdout=subprocess.PIPE, text=True)
        line = cls.server.stdout.readline().strip()
        cls.port = int(line.rsplit(":", 1)[1].split("/")[0])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.folder.cleanup()

    def fetch(self, path, encoding=None, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {"Accept-Encoding": encoding} if encoding is not None else {}
        connection.request(method, path, headers=headers)
        answer = connection.getresponse()
        body = answer.read()
        connection.close()
        return answer, body

    def test_page_files_are_gzipped_for_a_browser_and_plain_otherwise(self):
        types = {"brine.html": "text/html; charset=utf-8",
                 "brine.js": "text/javascript; charset=utf-8",
                 "brine.wasm": "application/wasm", "brine.data": "application/octet-stream"}
        for name, wanted_type in types.items():
            with self.subTest(name):
                answer, body = self.fetch("/" + name, "gzip, deflate, br")
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.getheader("Content-Type"), wanted_type)
                self.assertEqual(answer.getheader("Content-Encoding"), "gzip")
                self.assertEqual(int(answer.getheader("Content-Length")), len(body))
                self.assertLess(len(body), len(self.files[name]))
                self.assertEqual(gzip.decompress(body), self.files[name])
                for refused in (None, "identity", "gzip;q=0, deflate"):
                    plain, plain_body = self.fetch("/" + name, refused)
                    self.assertIsNone(plain.getheader("Content-Encoding"), refused)
                    self.assertEqual(plain.getheader("Content-Type"), wanted_type)
                    self.assertEqual(plain_body, self.files[name])

    def test_content_is_gzipped_images_are_not(self):
        answer, body = self.fetch("/content/config.json", "gzip")
        self.assertEqual(answer.getheader("Content-Type"), "application/json")
        self.assertEqual(gzip.decompress(body), (self.content / "config.json").read_bytes())
        answer, body = self.fetch("/logo.png", "gzip")
        self.assertIsNone(answer.getheader("Content-Encoding"))
        self.assertEqual(body, self.files["logo.png"])

    def test_head_has_the_headers_and_no_body(self):
        answer, body = self.fetch("/brine.wasm", "gzip", "HEAD")
        self.assertEqual(answer.getheader("Content-Encoding"), "gzip")
        self.assertGreater(int(answer.getheader("Content-Length")), 0)
        self.assertEqual(body, b"")

    def test_nothing_outside_the_folders_or_missing_is_served(self):
        for path in ("/../secret.txt", "/content/../../secret.txt", "/%2e%2e/secret.txt",
                     "/missing.js", "/content/missing.json"):
            with self.subTest(path):
                answer, body = self.fetch(path, "gzip")
                self.assertEqual(answer.status, 404)
                self.assertNotIn(b"outside", body)


if __name__ == "__main__":
    unittest.main()
