#!/usr/bin/env python3
"""Gives texts that moved to another class the translation they had.

lupdate keys a text by its context (the class whose tr() makes it), so code moved from
one class to another brings its texts in unfinished under the new context. This fills
every unfinished entry of NEW.ts whose source text OLD.ts translates (under any context),
and leaves the others unfinished for a person to translate.

    refill-translations.py OLD.ts NEW.ts
"""
import copy
import sys
import xml.etree.ElementTree as ET


def content(element):
    """The whole text of a <source> or <translation>: a carriage return in it is a
    <byte value="xd"/> element, which findtext() would cut the text short at."""
    return ''.join(ET.tostring(child, encoding='unicode') for child in element) + '|' + (element.text or '')


def translations(tree):
    known = {}
    for message in tree.iter('message'):
        translation = message.find('translation')
        if translation is None or translation.get('type') in ('unfinished', 'vanished', 'obsolete'):
            continue
        if translation.text or len(translation):
            known.setdefault(content(message.find('source')), translation)
    return known


def main(old_path, new_path):
    known = translations(ET.parse(old_path))
    with open(new_path, encoding='utf-8') as f:
        text = f.read()
    tree = ET.parse(new_path)
    filled = 0
    for message in tree.iter('message'):
        translation = message.find('translation')
        source = content(message.find('source'))
        if translation is not None and translation.get('type') == 'unfinished' and source in known:
            translation.text = known[source].text
            translation[:] = [copy.deepcopy(child) for child in known[source]]
            del translation.attrib['type']
            filled += 1
    if filled:
        body = ET.tostring(tree.getroot(), encoding='unicode')
        head = text[:text.index('<TS')]
        with open(new_path, 'w', encoding='utf-8') as f:
            f.write(head + body + '\n')
    print(f'{filled} moved texts kept their translation')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
