#!/usr/bin/env python3
"""The addresses that presses of Find URL should find in what a browser copied, worked out here
on their own: from the copied text where it holds an address, else from the copied HTML, its
links made absolute against the page's address that the browser offered beside it.

    usage: copied_links.py [--shortcut] TEXT_FILE HTML_FILE [ADDRESS_FILE]

One address a line, in the order of the presses; with --shortcut as a shortcut's URL= line
writes it (each byte from 128 up, DEL and each byte below 32 as %XX).
"""
import html.parser
import sys
import urllib.parse

DELIMITERS = set(b' "()<>') | set(range(33))


def decoded(data):
    """UTF-16 by its mark, or by a zero byte in its first unit; else UTF-8."""
    if data[:2] in (b'\xff\xfe', b'\xfe\xff'):
        return data.decode('utf-16')
    if len(data) >= 2 and data[1] == 0:
        return data.decode('utf-16-le')
    if len(data) >= 2 and data[0] == 0:
        return data.decode('utf-16-be')
    return data.decode('utf-8', 'surrogateescape')


def text_addresses(text):
    """Each run around a "://" that no delimiter ends, one after another."""
    data = text.encode('utf-8', 'surrogateescape')
    found, at = [], 0
    while True:
        colon = data.find(b'://', at)
        if colon < 0:
            return found
        start = colon
        while start > at and data[start - 1] not in DELIMITERS:
            start -= 1
        end = colon
        while end + 1 < len(data) and data[end + 1] not in DELIMITERS:
            end += 1
        found.append(data[start:end + 1])
        at = end + 2


class Links(html.parser.HTMLParser):
    """The href and src values outside head, script and style, and the first base."""
    HIDDEN = {'head', 'script', 'style'}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.values, self.base, self.hidden = [], None, 0

    def handle_starttag(self, tag, attrs):
        if tag == 'base' and self.base is None:
            self.base = dict(attrs).get('href')
        if tag in self.HIDDEN:
            self.hidden += 1
        elif self.hidden == 0:
            self.values += [value for name, value in attrs if name in ('href', 'src') and value is not None]

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag in self.HIDDEN:
            self.hidden -= 1

    def handle_endtag(self, tag):
        if tag in self.HIDDEN and self.hidden > 0:
            self.hidden -= 1


def html_addresses(markup, page):
    links = Links()
    links.feed(markup)
    links.close()
    base = urllib.parse.urljoin(page, links.base) if page and links.base else (links.base or page)
    own = urllib.parse.urldefrag(page)[0] if page else None
    found = []
    for value in links.values:
        if value.startswith('#'):
            continue
        address = urllib.parse.urljoin(base, value) if base else value
        if own is not None and urllib.parse.urldefrag(address)[0] == own:
            continue
        data = address.encode('utf-8', 'surrogateescape')
        data = b''.join(b'%%%02X' % b if b in b' "()<>' else bytes([b]) for b in data)
        if b'://' in data:
            found.append(data)
    return found


def shortcut_form(address):
    return b''.join(b'%%%02X' % b if b >= 128 or b < 32 or b == 127 else bytes([b]) for b in address)


def main(arguments):
    shortcut = arguments[:1] == ['--shortcut']
    if shortcut:
        arguments = arguments[1:]
    with open(arguments[0], 'rb') as text_file, open(arguments[1], 'rb') as html_file:
        text, markup = decoded(text_file.read()), decoded(html_file.read())
    page = None
    if len(arguments) > 2:
        with open(arguments[2], 'rb') as address_file:
            page = decoded(address_file.read()).split('\0')[0].splitlines()[0].strip() or None
    found = text_addresses(text) if '://' in text else html_addresses(markup, page)
    for address in found:
        sys.stdout.buffer.write((shortcut_form(address) if shortcut else address) + b'\n')


if __name__ == '__main__':
    main(sys.argv[1:])
