/*
 * Builds the share page, a refusal page that asks for the access code, and the content security
 * policies that allow exactly their inline style and script. The page is served as an empty shell
 * with translated headings. Its script fetches the JSON named in data-json and then follows the
 * live channel named in data-live. From that document it draws each bracket section as SVG, fills
 * the order and result tables, marks the players found by name and turns through a TV view. Words
 * supplies every text the script shows, under the keys the script asks for.
 */
#include "net/sharepage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>

#include "scene/openentry.h"
#include "tables/ordertable.h"

namespace {

// Phones get the order table as one card per match, so that no column lies
// off the screen, and the drawing scrolls inside its own box. The sticky
// header's height is kept in --head by the script, so that a section jumped
// to keeps its heading in sight. The TV view hides everything but a stage
// that fills the screen below the header.
constexpr char Style[] = R"(:root{--head:4.5rem}
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%}
body{margin:0;font:16px/1.4 system-ui,sans-serif;background:#fff;color:#111}
header{position:sticky;top:0;z-index:2;display:flex;flex-wrap:wrap;gap:.3em .9em;align-items:center;
padding:.4em .8em;background:#f4f4f4;border-bottom:1px solid #ccc}
h1{font-size:1.2em;margin:0;min-width:0;max-width:100%;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
nav{display:flex;flex-wrap:wrap;gap:.2em 1em}
#find{flex:1 1 9em;min-width:0;max-width:18em;font:inherit;padding:.15em .4em}
button{font:inherit}
#state{color:#b00020}
#state:empty{display:none}
#found{flex-basis:100%;max-height:40vh;overflow:auto;background:#fff;border:1px solid #ccc;padding:.3em .6em}
#found h3{margin:.3em 0 .1em;font-size:1em}
#found h4{margin:.2em 0 0;font-size:.85em;font-weight:normal;color:#555}
#found button{display:block;width:100%;text-align:left;border:0;background:none;padding:.1em 0;cursor:pointer;
overflow-wrap:anywhere}
#found button:hover,#found .self{text-decoration:underline}
.won{font-weight:bold}
.match-score{color:#555;margin:0 .3em}
main section{padding:.4em .8em}
section,.part{scroll-margin-top:calc(var(--head) + .4em)}
h2{font-size:1.1em;margin:.6em 0}
h3{font-size:1em;margin:.8em 0 .3em}
.note{font-style:italic;color:#555}
.view{overflow:auto;max-width:100%;-webkit-overflow-scrolling:touch}
svg.bracket{display:block}
svg text{font:14px sans-serif;fill:#111}
svg text.open{fill:#666;font-style:italic}
svg text.pending{fill:#999;font-size:12px}
svg text.score{fill:#777;font-size:11px}
svg path{fill:none;stroke:#9e9e9e;stroke-width:1.5}
svg path.won{stroke:#1e88e5;stroke-width:3}
svg text.hit{fill:#c2185b;font-weight:bold}
svg g.hit path{stroke:#f48fb1}
svg g.hit path.won{stroke:#d81b60}
table{border-collapse:collapse}
th,td{border:1px solid #ccc;padding:.25em .6em;text-align:left;white-space:nowrap}
tbody tr:nth-child(even){background:#f6f6f6}
tbody tr.hit{background:#fde2ec}
#tv{display:none}
@media (max-width:640px){
body{font-size:15px}
#found{max-height:30vh}
main section{padding:.3em .5em}
td{white-space:normal;overflow-wrap:anywhere}
table.stack,table.stack tbody,table.stack tr,table.stack td{display:block}
table.stack thead{display:none}
table.stack tr{border:1px solid #ccc;margin:0 0 .4em;padding:.2em .5em}
table.stack td{border:0;padding:.05em 0}
table.stack td.meta{display:inline-block;margin-right:1.2em}
table.stack td:empty{display:none}
table.stack td::before{content:attr(data-label);display:inline-block;min-width:6em;margin-right:.4em;color:#555}
table.stack td.meta::before{min-width:0}
}
@media (min-width:1600px){body{font-size:20px}}
body.tv{font-size:26px;overflow:hidden}
body.tv main,body.tv nav,body.tv #find,body.tv #found{display:none}
body.tv #tv{display:flex;flex-direction:column;align-items:center;position:fixed;left:0;right:0;bottom:0;
top:var(--head);overflow:hidden;padding:.3em 1em}
#tv h2{margin:.1em 0 .3em;font-size:1.2em}
#tv .slide{flex:1 1 auto;min-height:0;width:100%;display:flex;justify-content:center;align-items:flex-start}
#tv table{width:100%;table-layout:fixed}
#tv th.meta{width:6em}
#tv td,#tv th{overflow:hidden;text-overflow:ellipsis})";

// Names are untrusted: every text goes in as a text node, never as markup.
constexpr char Script[] = R"((function () {
  'use strict';
  var SVGNS = 'http://www.w3.org/2000/svg';
  // The drawing's grid, in pixels: a row, the gap between two columns, the
  // bounds of a column's width (a longer name is cut short, whole in its
  // tooltip; on a narrow screen a column takes at most NARROW of its width)
  // and the margin around each part.
  var ROW = 34, GAP = 44, MIN_WIDTH = 90, MAX_WIDTH = 260, NARROW = 0.45, MARGIN = 8;
  // The TV view turns to its next slide this often, and scales a part of
  // the drawing within these bounds (below the least it shows the part in
  // slices, top to bottom).
  var TV_MILLISECONDS = 8000, TV_LEAST = 0.6, TV_MOST = 3, TV_PAGES = 3;
  var RETRY_MILLISECONDS = 3000;
  // Each part of the drawing, in the order the program draws them, and the
  // word of its heading and of its short name in the order table.
  var SECTIONS = [
    {bracket: 'winners', heading: 'winnersBracket', short: 'sectionWinners'},
    {bracket: 'losers', heading: 'losersBracket', short: 'sectionLosers'},
    {bracket: 'grand-final', heading: 'grandFinal', short: 'sectionGrandFinal'},
    {bracket: 'third-place', heading: 'thirdPlace', short: 'sectionThirdPlace'}
  ];

  var body = document.body;
  var header = document.querySelector('header');
  var titleElement = document.getElementById('title');
  var state = document.getElementById('state');
  var findField = document.getElementById('find');
  var found = document.getElementById('found');
  var tvButton = document.getElementById('tvButton');
  var drawing = document.getElementById('drawing');
  var orderView = document.getElementById('orderView');
  var resultView = document.getElementById('resultView');
  var stage = document.getElementById('tv');
  var code = new URLSearchParams(location.search).get('code');
  var query = code === null ? '' : '?code=' + encodeURIComponent(code);
  var decoder = new TextDecoder();
  var measure = document.createElement('canvas').getContext('2d');
  measure.font = '14px sans-serif';

  // Until the JSON brings them, the words are the shell's.
  var words = {offline: body.getAttribute('data-offline')};
  // The document shown (the JSON with every delta since applied), its
  // matches and players by id, and what shows them.
  var doc = null, matchById = null, playerById = null, rowOf = null;
  var parts = [], groups = {}, namesOf = {}, orderRows = {}, resultRows = {}, scoreColumn = false;
  var widths = {};
  var offline = false;

  function word(key) {
    return typeof words[key] === 'string' ? words[key] : '';
  }
  function numbered(key, number) {
    return word(key).replace('%1', String(number));
  }
  function element(name, className, text) {
    var node = document.createElement(name);
    if (className)
      node.className = className;
    if (text !== undefined)
      node.textContent = text;
    return node;
  }
  function svgElement(name, attributes) {
    var node = document.createElementNS(SVGNS, name);
    Object.keys(attributes).forEach(function (key) { node.setAttribute(key, String(attributes[key])); });
    return node;
  }

  // ---- the document and its deltas

  function index() {
    matchById = {};
    playerById = {};
    rowOf = {};
    doc.matches.forEach(function (match) { matchById[match.id] = match; });
    doc.players.forEach(function (player) { playerById[player.id] = player; });
    doc.rows.forEach(function (id, row) { rowOf[id] = row; });
  }
  function sortMatches() {
    doc.matches.sort(function (a, b) { return a.number - b.number; });
  }
  // What decides where a match is drawn: a change of it redraws the part.
  function shape(match) {
    return JSON.stringify([match.number, match.round, match.bracket, match.entries.map(function (entry) {
      return entry.from ? [entry.from.matchId, entry.from.match, entry.from.outcome] : entry.playerId;
    })]);
  }

  function show(json) {
    var first = doc === null;
    doc = json;
    words = json.words || words;
    sortMatches();
    index();
    showTitle();
    retranslate();
    body.setAttribute('data-instance', doc.instance);
    body.setAttribute('data-version', String(doc.version));
    redraw();
    // The section the address names exists in full only now.
    var target = first && location.hash ? document.getElementById(location.hash.slice(1)) : null;
    if (target)
      target.scrollIntoView();
  }

  function apply(delta) {
    var set = delta.set || {};
    var whole = false, results = false;
    Object.keys(set).forEach(function (key) { doc[key] = set[key]; });
    (delta.players || []).forEach(function (player) {
      var old = playerById[player.id];
      if (!old) {
        doc.players.push(player);
        whole = true;
      } else {
        doc.players[doc.players.indexOf(old)] = player;
        whole = whole || old.name !== player.name;
        results = true;
      }
    });
    var removedPlayers = delta.removedPlayers || [];
    if (removedPlayers.length) {
      doc.players = doc.players.filter(function (player) { return removedPlayers.indexOf(player.id) < 0; });
      whole = true;
    }
    var changed = [];
    (delta.matches || []).forEach(function (match) {
      var old = matchById[match.id];
      if (!old) {
        doc.matches.push(match);
        whole = true;
      } else {
        doc.matches[doc.matches.indexOf(old)] = match;
        whole = whole || shape(old) !== shape(match);
        changed.push(match);
      }
    });
    var removedMatches = delta.removedMatches || [];
    if (removedMatches.length) {
      doc.matches = doc.matches.filter(function (match) { return removedMatches.indexOf(match.id) < 0; });
      whole = true;
    }
    sortMatches();
    index();
    doc.version = delta.version;
    body.setAttribute('data-version', String(doc.version));
    if ('title' in set)
      showTitle();
    if ('words' in set) {
      words = set.words;
      retranslate();
    }
    if (whole || 'rows' in set || 'format' in set || 'words' in set) {
      redraw();
      return;
    }
    changed.forEach(function (match) {
      var group = groups[match.id];
      if (group) {
        Array.prototype.forEach.call(group.node.querySelectorAll('[data-player]'), function (name) {
          var id = name.getAttribute('data-player');
          namesOf[id] = namesOf[id].filter(function (other) { return other !== name; });
        });
        group.item.match = match;
        var fresh = matchGroup(group.item, group.part);
        group.node.replaceWith(fresh);
      }
    });
    if (scoreColumn !== doc.matches.some(function (match) { return match.score; }))
      orderTableShown();
    else
      changed.forEach(function (match) {
        var row = orderRows[match.id];
        if (row)
          row.replaceWith(orderRow(match, orderColumns()));
      });
    if (results)
      resultTableShown();
    findShown();
    tvShown();
  }

  // ---- words and title

  function showTitle() {
    titleElement.textContent = doc.title || 'Lumora';
    document.title = doc.title ? doc.title + ' - Lumora' : 'Lumora';
  }
  function retranslate() {
    Array.prototype.forEach.call(document.querySelectorAll('[data-word]'), function (node) {
      node.textContent = word(node.getAttribute('data-word'));
    });
    findField.placeholder = word('find');
    findField.setAttribute('aria-label', word('find'));
    if (offline)
      state.textContent = word('offline');
  }

  // ---- the drawing

  function entryText(match, entry) {
    if (entry.player !== null && entry.player !== undefined)
      return entry.player;
    if (match.status === 'not-needed')
      return word('notNeeded');
    if (entry.from)
      return numbered(entry.from.outcome === 'loser' ? 'loserOf' : 'winnerOf', entry.from.match);
    return '';
  }
  function textWidth(text) {
    if (!(text in widths))
      widths[text] = measure.measureText(text).width;
    return widths[text];
  }
  // The text as it fits in `room` pixels: cut short with an ellipsis.
  function fitted(text, room) {
    if (textWidth(text) <= room)
      return text;
    var characters = Array.from(text), low = 0, high = characters.length;
    while (low < high) {
      var middle = Math.ceil((low + high) / 2);
      if (textWidth(characters.slice(0, middle).join('') + '\u2026') <= room)
        low = middle;
      else
        high = middle - 1;
    }
    return characters.slice(0, low).join('') + '\u2026';
  }
  // The entry that another match of the same tree feeds with its winner
  // is drawn as that match; every other entry is a leaf of its own.
  function feeder(match, entry) {
    if (!entry.from || entry.from.outcome !== 'winner')
      return null;
    var source = matchById[entry.from.matchId];
    if (!source || source.bracket !== match.bracket)
      return null;
    return match.bracket === 'winners' || match.bracket === 'losers' ? source : null;
  }

  // A part: its matches placed on the grid (a column per round, a match
  // half-way between its entries), the leaves on rows top to bottom.
  function layoutPart(section, matches) {
    var part = {section: section, items: [], free: [], rows: 0, least: Infinity, most: -Infinity};
    var place = {}, rowOfEntry = {};
    if (section.bracket === 'winners') {
      part.rows = doc.rows.length;
    } else {
      // The leaves top to bottom: each tree from its root, first entries first.
      var inner = {};
      matches.forEach(function (match) {
        match.entries.forEach(function (entry) {
          var source = feeder(match, entry);
          if (source)
            inner[source.id] = true;
        });
      });
      matches.forEach(function (root) {
        if (inner[root.id])
          return;
        var open = [root];
        while (open.length) {
          var next = open.pop();
          if (typeof next === 'string') {
            rowOfEntry[next] = part.rows++;
            continue;
          }
          for (var i = 1; i >= 0; --i) {
            var source = feeder(next, next.entries[i]);
            open.push(source || next.id + ':' + i);
          }
        }
      });
    }
    var used = {};
    matches.slice().sort(function (a, b) { return a.round - b.round || a.number - b.number; }).forEach(function (match) {
      var ends = match.entries.map(function (entry, i) {
        var source = feeder(match, entry);
        if (source && place[source.id])
          return {level: place[source.id].level, y: place[source.id].y};
        if (section.bracket === 'winners') {
          used[entry.playerId] = true;
          var row = entry.playerId in rowOf ? rowOf[entry.playerId] : part.rows++;
          return {level: 0, y: row, leaf: true};
        }
        var key = match.id + ':' + i;
        return {level: match.round - 1, y: key in rowOfEntry ? rowOfEntry[key] : part.rows++, leaf: true};
      });
      place[match.id] = {level: match.round, y: (ends[0].y + ends[1].y) / 2};
      part.items.push({match: match, ends: ends, level: match.round, y: place[match.id].y});
      part.least = Math.min(part.least, match.round, ends[0].level, ends[1].level);
      part.most = Math.max(part.most, match.round);
    });
    if (section.bracket === 'winners') {
      doc.rows.forEach(function (id, row) {
        if (!used[id] && playerById[id])
          part.free.push({id: id, y: row});
      });
      if (part.free.length)
        part.least = Math.min(part.least, 0);
      part.most = Math.max(part.most, part.least === Infinity ? 0 : part.least);
    }
    if (part.least === Infinity)
      part.least = part.most = 0;
    return part;
  }

  function nameText(x, y, room, text, className, playerId, atEnd) {
    var shown = fitted(text, room - 8);
    var node = svgElement('text', {x: atEnd ? x + room - 4 : x + 4, y: y, 'dominant-baseline': 'central',
                                   'text-anchor': atEnd ? 'end' : 'start'});
    if (className)
      node.setAttribute('class', className);
    node.textContent = shown;
    if (shown !== text) {
      var tooltip = svgElement('title', {});
      tooltip.textContent = text;
      node.appendChild(tooltip);
    }
    if (playerId !== null && playerId !== undefined) {
      node.setAttribute('data-player', playerId);
      (namesOf[playerId] = namesOf[playerId] || []).push(node);
    }
    return node;
  }
  function line(d, won) {
    var path = svgElement('path', {d: d});
    if (won)
      path.setAttribute('class', 'won');
    return path;
  }

  // One match: the leaves it takes in, the lines from its entries to the
  // joint and on to its result, the score above each entry's line, and the
  // winner (or the match's number while it is open).
  function matchGroup(item, part) {
    var match = item.match, pitch = part.width + GAP;
    var group = svgElement('g', {'class': 'match', 'data-match': match.id});
    var x = item.level * pitch, y = item.y * ROW, joint = x - GAP / 2;
    item.ends.forEach(function (end, i) {
      var entry = match.entries[i];
      var ex = end.level * pitch, ey = end.y * ROW;
      if (end.leaf) {
        var open = entry.player === null || entry.player === undefined;
        group.appendChild(nameText(ex, ey, part.width, entryText(match, entry), open ? 'open' : '', entry.playerId,
                                   open));
      }
      var won = match.winnerId !== null && match.winnerId !== undefined && match.winnerId === entry.playerId;
      group.appendChild(line('M' + (ex + part.width + 0.05 * GAP) + ' ' + ey + 'H' + joint + 'V' + y, won));
      if (match.score) {
        var score = svgElement('text', {x: joint - 3, y: ey - 4, 'text-anchor': 'end', 'class': 'score'});
        score.textContent = String(match.score[i]);
        group.appendChild(score);
      }
    });
    var decided = match.winner !== null && match.winner !== undefined;
    group.appendChild(line('M' + joint + ' ' + y + 'H' + (joint + 0.45 * GAP), decided));
    if (decided)
      group.appendChild(nameText(x, y, part.width, match.winner, 'winner', match.winnerId, false));
    else
      group.appendChild(nameText(x, y, part.width, numbered('matchNumber', match.number), 'pending', null, false));
    groups[match.id] = {node: group, item: item, part: part};
    return group;
  }

  function partView(part) {
    var pitch = part.width + GAP;
    var left = part.least * pitch - MARGIN;
    var width = (part.most - part.least) * pitch + part.width + 2 * MARGIN;
    var height = Math.max(part.rows, 1) * ROW;
    part.box = {x: left, y: -ROW / 2, width: width, height: height};
    var svg = svgElement('svg', {'class': 'bracket', viewBox: left + ' ' + (-ROW / 2) + ' ' + width + ' ' + height,
                                 width: width, height: height});
    part.free.forEach(function (leaf) {
      svg.appendChild(nameText(0, leaf.y * ROW, part.width, playerById[leaf.id].name, '', leaf.id, false));
    });
    part.items.forEach(function (item) { svg.appendChild(matchGroup(item, part)); });
    part.svg = svg;
    return svg;
  }

  // The column width: the widest text a column shows, within bounds.
  function columnWidth() {
    var widest = 0;
    var consider = function (text) { widest = Math.max(widest, textWidth(text)); };
    doc.players.forEach(function (player) { consider(player.name); });
    doc.matches.forEach(function (match) {
      consider(numbered('matchNumber', match.number));
      match.entries.forEach(function (entry) {
        if (entry.from)
          consider(numbered(entry.from.outcome === 'loser' ? 'loserOf' : 'winnerOf', entry.from.match));
      });
    });
    consider(word('notNeeded'));
    var most = Math.max(MIN_WIDTH, Math.min(MAX_WIDTH, Math.round(window.innerWidth * NARROW)));
    return Math.min(most, Math.max(MIN_WIDTH, Math.ceil(widest) + 10));
  }

  function drawingShown() {
    groups = {};
    namesOf = {};
    parts = [];
    var width = columnWidth();
    var shown = [];
    SECTIONS.forEach(function (section) {
      var matches = doc.matches.filter(function (match) { return match.bracket === section.bracket; });
      if (section.bracket === 'winners' ? doc.rows.length === 0 : matches.length === 0)
        return;
      var part = layoutPart(section, matches);
      part.width = width;
      // The winners' part has a heading only when others follow it.
      part.heading = section.bracket !== 'winners' || doc.format === 'double-elimination' ? section.heading : null;
      parts.push(part);
      var box = element('div', 'part');
      box.setAttribute('data-section', section.bracket);
      if (part.heading) {
        var heading = element('h3', '', word(part.heading));
        heading.setAttribute('data-word', part.heading);
        box.appendChild(heading);
      }
      var view = element('div', 'view');
      view.setAttribute('data-keep', section.bracket);
      view.appendChild(partView(part));
      box.appendChild(view);
      shown.push(box);
    });
    // Derived matches wait for the bracket to be one tree: n players, n - 1 matches.
    var players = doc.rows.length;
    var winners = doc.matches.filter(function (match) { return match.bracket === 'winners'; }).length;
    if (doc.format !== 'single-elimination' && players > 0 && (players < 2 || winners !== players - 1)) {
      var note = element('p', 'note', word('oneTree'));
      note.setAttribute('data-word', 'oneTree');
      shown.push(note);
    }
    drawing.replaceChildren.apply(drawing, shown);
  }

  // ---- the tables

  function orderColumns() {
    var columns = ['round', 'level'];
    if (doc.format !== 'single-elimination')
      columns.push('bracket');
    columns.push('player1', 'player2');
    if (scoreColumn)
      columns.push('score');
    return columns;
  }
  function sectionShort(bracket) {
    for (var i = 0; i < SECTIONS.length; ++i) {
      if (SECTIONS[i].bracket === bracket)
        return word(SECTIONS[i].short);
    }
    return '';
  }
  function cell(row, column, text, className) {
    var td = element('td', className, text);
    td.setAttribute('data-label', word(column));
    row.appendChild(td);
  }
  function headerRow(table, columns) {
    var row = element('tr');
    columns.forEach(function (column) {
      var th = element('th', column === 'player' || column === 'player1' || column === 'player2' ? '' : 'meta',
                       word(column));
      th.setAttribute('data-word', column);
      row.appendChild(th);
    });
    table.appendChild(element('thead')).appendChild(row);
  }
  function orderRow(match, columns) {
    var row = element('tr');
    row.setAttribute('data-match', match.id);
    columns.forEach(function (column) {
      switch (column) {
      case 'round': cell(row, column, numbered('matchNumber', match.number), 'meta'); break;
      case 'level': cell(row, column, String(match.round), 'meta'); break;
      case 'bracket': cell(row, column, sectionShort(match.bracket), 'meta'); break;
      case 'score': cell(row, column, match.score ? match.score[0] + '-' + match.score[1] : '', 'meta'); break;
      default:
        var entry = match.entries[column === 'player1' ? 0 : 1];
        var won = match.winnerId !== null && match.winnerId !== undefined && match.winnerId === entry.playerId;
        cell(row, column, entryText(match, entry), won ? 'won' : '');
      }
    });
    orderRows[match.id] = row;
    return row;
  }
  function orderTableShown() {
    scoreColumn = doc.matches.some(function (match) { return match.score; });
    orderRows = {};
    var columns = orderColumns();
    var table = element('table', 'stack');
    headerRow(table, columns);
    var rows = table.appendChild(element('tbody'));
    doc.matches.forEach(function (match) { rows.appendChild(orderRow(match, columns)); });
    orderView.replaceChildren(table);
  }
  // Players still in the running first, then by place; equal places keep
  // the order of the drawing's rows.
  function resultTableShown() {
    resultRows = {};
    var table = element('table');
    headerRow(table, ['rank', 'player']);
    var rows = table.appendChild(element('tbody'));
    var order = function (player) { return player.id in rowOf ? rowOf[player.id] : Infinity; };
    doc.players.slice().sort(function (a, b) {
      return (a.place || 0) - (b.place || 0) || order(a) - order(b);
    }).forEach(function (player) {
      var row = element('tr');
      row.setAttribute('data-player', player.id);
      cell(row, 'rank', player.place === null || player.place === undefined ? word('noPlace')
                                                                            : numbered('place', player.place));
      cell(row, 'player', player.name);
      resultRows[player.id] = row;
      rows.appendChild(row);
    });
    resultView.replaceChildren(table);
  }

  // Everything drawn anew where the reader is: the page and every box
  // scrolled as they were.
  function redraw() {
    var x = window.scrollX, y = window.scrollY, kept = {};
    Array.prototype.forEach.call(document.querySelectorAll('[data-keep]'), function (view) {
      kept[view.getAttribute('data-keep')] = [view.scrollLeft, view.scrollTop];
    });
    drawingShown();
    orderTableShown();
    resultTableShown();
    Array.prototype.forEach.call(document.querySelectorAll('[data-keep]'), function (view) {
      var scroll = kept[view.getAttribute('data-keep')];
      if (scroll) {
        view.scrollLeft = scroll[0];
        view.scrollTop = scroll[1];
      }
    });
    window.scrollTo(x, y);
    findShown();
    tvShown();
  }

  // ---- finding a player

  var marked = [];
  function mark(node) {
    if (node) {
      node.classList.add('hit');
      marked.push(node);
    }
  }
  function foundMatch(match, player) {
    var button = element('button');
    button.type = 'button';
    button.appendChild(element('b', '', numbered('matchNumber', match.number)));
    if (doc.format !== 'single-elimination')
      button.appendChild(document.createTextNode(' ' + sectionShort(match.bracket)));
    button.appendChild(document.createTextNode(' '));
    match.entries.forEach(function (entry, i) {
      if (i === 1)
        button.appendChild(element('span', 'match-score', match.score ? match.score[0] + '-' + match.score[1]
                                                                       : '\u2013'));
      var won = match.winnerId !== null && match.winnerId !== undefined && match.winnerId === entry.playerId;
      var name = element('span', won ? 'won' : '', entryText(match, entry));
      if (entry.playerId === player.id)
        name.classList.add('self');
      button.appendChild(name);
    });
    button.addEventListener('click', function () {
      var group = groups[match.id];
      if (group && !body.classList.contains('tv'))
        group.node.scrollIntoView({block: 'center', inline: 'center', behavior: 'smooth'});
    });
    return button;
  }
  // The players whose name holds what is typed: their names, their matches
  // and their rows stand out, and each one's matches are listed: played,
  // to play (both players known) and waiting for an opponent.
  function findShown() {
    marked.forEach(function (node) { node.classList.remove('hit'); });
    marked = [];
    var typed = findField.value.trim().toLocaleLowerCase();
    if (!typed || !doc) {
      found.hidden = true;
      found.replaceChildren();
      return;
    }
    var players = doc.players.filter(function (player) {
      return player.name.toLocaleLowerCase().indexOf(typed) >= 0;
    });
    var list = [];
    if (!players.length)
      list.push(element('p', '', word('noneFound')));
    players.slice(0, 20).forEach(function (player) {
      (namesOf[player.id] || []).forEach(mark);
      mark(resultRows[player.id]);
      list.push(element('h3', '', player.name));
      var mine = doc.matches.filter(function (match) {
        return match.entries.some(function (entry) { return entry.playerId === player.id; });
      });
      mine.forEach(function (match) {
        mark(groups[match.id] && groups[match.id].node);
        mark(orderRows[match.id]);
      });
      [['done', 'played'], ['ready', 'toPlay'], ['waiting', 'waiting']].forEach(function (kind) {
        var these = mine.filter(function (match) { return match.status === kind[0]; });
        if (!these.length)
          return;
        list.push(element('h4', '', word(kind[1])));
        these.forEach(function (match) { list.push(foundMatch(match, player)); });
      });
    });
    found.replaceChildren.apply(found, list);
    found.hidden = false;
  }
  findField.addEventListener('input', findShown);

  // ---- the TV view: one part of the drawing or one page of a table at a
  // time, fitted to the screen, in turn

  var tvTimer = 0, tvSlide = 0;
  // A table in pages of the rows that fit, from row `first` on (null: its
  // last page), at most TV_PAGES of them: on a TV a long table shows only
  // a few pages.
  function tableSlides(view, heading, first, slides) {
    var table = view.querySelector('table');
    if (!table)
      return;
    var rows = Array.prototype.slice.call(table.tBodies[0].rows);
    var probe = table.cloneNode(false);
    probe.appendChild(table.tHead.cloneNode(true));
    var probeBody = probe.appendChild(element('tbody'));
    if (rows.length)
      probeBody.appendChild(rows[0].cloneNode(true));
    var title = element('h2', '', word(heading));
    stage.replaceChildren(title, probe);
    var room = stage.clientHeight - title.offsetHeight - probe.tHead.offsetHeight - 40;
    var each = rows.length ? Math.max(1, Math.floor(room / Math.max(1, probeBody.offsetHeight))) : 1;
    rows = rows.slice(first === null ? Math.max(0, rows.length - each) : first);
    var pages = Math.min(TV_PAGES, Math.max(1, Math.ceil(rows.length / each)));
    for (var page = 0; page < pages; ++page) {
      slides.push({heading: heading, page: page, pages: pages, show: (function (from) {
        return function (slide) {
          var copy = table.cloneNode(false);
          copy.appendChild(table.tHead.cloneNode(true));
          var copyBody = copy.appendChild(element('tbody'));
          rows.slice(from, from + each).forEach(function (row) { copyBody.appendChild(row.cloneNode(true)); });
          slide.appendChild(copy);
        };
      })(page * each)});
    }
  }
  function drawingSlides(slides) {
    var title = element('h2', '', 'M');
    stage.replaceChildren(title);
    var roomWidth = stage.clientWidth - 40;
    var roomHeight = stage.clientHeight - title.offsetHeight - 30;
    parts.forEach(function (part) {
      var box = part.box;
      var scale = Math.min(TV_MOST, roomWidth / box.width, roomHeight / box.height);
      if (scale < TV_LEAST)
        scale = Math.min(roomWidth / box.width, TV_LEAST);
      var sliceHeight = roomHeight / scale;
      var pages = Math.max(1, Math.ceil(box.height / sliceHeight - 0.001));
      for (var page = 0; page < pages; ++page) {
        slides.push({heading: part.heading || 'brackets', page: page, pages: pages, show: (function (page) {
          return function (slide) {
            var copy = part.svg.cloneNode(true);
            var top = box.y + page * sliceHeight, height = Math.min(sliceHeight, box.y + box.height - top);
            copy.setAttribute('viewBox', box.x + ' ' + top + ' ' + box.width + ' ' + height);
            copy.setAttribute('width', String(box.width * scale));
            copy.setAttribute('height', String(height * scale));
            slide.appendChild(copy);
          };
        })(page)});
      }
    });
  }
  function tvShown() {
    if (!body.classList.contains('tv') || !doc)
      return;
    var slides = [];
    drawingSlides(slides);
    // The order table from the first match still to play, or its last
    // page once every match is played.
    var open = doc.matches.findIndex(function (match) { return match.status !== 'done'; });
    tableSlides(orderView, 'orders', open < 0 ? null : open, slides);
    tableSlides(resultView, 'results', 0, slides);
    tvSlide = ((tvSlide % slides.length) + slides.length) % slides.length;
    var chosen = slides[tvSlide];
    var title = element('h2', '', word(chosen.heading) + (chosen.pages > 1 ? ' ' + (chosen.page + 1) + '/'
                                                                              + chosen.pages : ''));
    var slide = element('div', 'slide');
    chosen.show(slide);
    stage.replaceChildren(title, slide);
    stage.setAttribute('data-slide', String(tvSlide));
    stage.setAttribute('data-slides', String(slides.length));
  }
  function tvTurn(step) {
    tvSlide += step;
    tvShown();
  }
  function setTv(on) {
    body.classList.toggle('tv', on);
    tvButton.setAttribute('data-word', on ? 'leaveTv' : 'tv');
    tvButton.textContent = word(on ? 'leaveTv' : 'tv') || tvButton.textContent;
    var params = new URLSearchParams(location.search);
    if (on)
      params.set('view', 'tv');
    else
      params.delete('view');
    var search = params.toString();
    history.replaceState(null, '', location.pathname + (search ? '?' + search : '') + location.hash);
    clearInterval(tvTimer);
    if (on) {
      tvSlide = 0;
      headerMeasured();
      tvShown();
      tvTimer = setInterval(function () { tvTurn(1); }, TV_MILLISECONDS);
    } else {
      stage.replaceChildren();
    }
  }
  tvButton.addEventListener('click', function () { setTv(!body.classList.contains('tv')); });
  document.addEventListener('keydown', function (event) {
    if (!body.classList.contains('tv'))
      return;
    if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
      clearInterval(tvTimer);
      tvTurn(event.key === 'ArrowRight' ? 1 : -1);
      tvTimer = setInterval(function () { tvTurn(1); }, TV_MILLISECONDS);
    } else if (event.key === 'Escape') {
      setTv(false);
    }
  });

  // The header's height, for the sections jumped to and the TV's stage.
  function headerMeasured() {
    document.documentElement.style.setProperty('--head', header.offsetHeight + 'px');
  }
  if (window.ResizeObserver)
    new ResizeObserver(function () {
      headerMeasured();
      tvShown();
    }).observe(header);
  window.addEventListener('resize', function () {
    headerMeasured();
    tvShown();
  });

  // ---- the JSON and the live channel

  // What the channel last announced: the JSON is fetched until it shows
  // that version or a later one.
  var announced = null, fetching = false, again = false;
  function behind() {
    return announced !== null && doc !== null && announced.instance === doc.instance
           && announced.version > doc.version;
  }
  function refresh() {
    if (fetching) {
      again = true;
      return;
    }
    fetching = true;
    again = false;
    fetch(body.getAttribute('data-json') + query, {cache: 'no-cache', credentials: 'omit'}).then(function (reply) {
      // Sharing has started again with another access code: the page at
      // the same address says so.
      if (reply.status === 403)
        location.reload();
      if (!reply.ok)
        throw new Error(String(reply.status));
      return reply.json();
    }).then(function (json) {
      fetching = false;
      if (doc === null || json.instance !== doc.instance || json.version > doc.version)
        show(json);
      if (again)
        refresh();
      else if (behind())
        setTimeout(refresh, 1000);
    }, function () {
      fetching = false;
      setTimeout(refresh, RETRY_MILLISECONDS);
    });
  }
  function receive(message) {
    if (message.type === 'delta' && doc !== null && message.instance === doc.instance
        && message.base === doc.version) {
      try {
        apply(message);
      } catch (error) {
        // A delta that does not fit what is shown: everything afresh.
        doc = null;
        refresh();
      }
      return;
    }
    if (message.type !== 'hello' && message.type !== 'delta')
      return;
    announced = message;
    if (doc === null || message.instance !== doc.instance || message.version > doc.version)
      refresh();
  }
  function setOffline(lost) {
    offline = lost;
    state.textContent = lost ? word('offline') : '';
  }
  function connect() {
    var socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host
                               + body.getAttribute('data-live') + query);
    socket.binaryType = 'arraybuffer';
    socket.onopen = function () { setOffline(false); };
    socket.onmessage = function (event) {
      var message;
      try {
        message = JSON.parse(typeof event.data === 'string' ? event.data : decoder.decode(event.data));
      } catch (error) {
        return;
      }
      receive(message);
    };
    socket.onclose = function () {
      setOffline(true);
      setTimeout(connect, RETRY_MILLISECONDS);
    };
  }

  headerMeasured();
  refresh();
  connect();
  if (new URLSearchParams(location.search).get('view') === 'tv')
    setTv(true);
})();)";

// The refusal page's own style. Its hash goes into RefusalSecurityPolicy, so like Style it must
// reach the browser byte for byte as written here.
constexpr char RefusalStyle[] = R"(body{margin:0;padding:0 .8em;font:18px/1.5 system-ui,sans-serif;background:#f4f4f4;color:#111}
main{max-width:26em;margin:12vh auto;padding:1.2em 1.5em;background:#fff;border:1px solid #ccc;border-radius:.5em}
h1{font-size:1.3em;margin:0 0 .5em}
form{display:flex;flex-wrap:wrap;gap:.5em;align-items:center}
label{flex-basis:100%}
input{flex:1 1 8em;min-width:0;font:inherit;padding:.3em .5em}
button{font:inherit;padding:.3em 1em})";

// Returns a word as HTML-escaped text, fit both for element text and for a double-quoted
// attribute. A key missing from words gives an empty string.
QString Attribute(const QJsonObject &words, const char *key)
{
    return words.value(QLatin1String(key)).toString().toHtmlEscaped();
}

// A CSP hash source: the quoted, base64-encoded SHA-256 of the exact bytes of an inline block.
QByteArray Hash(const char *text)
{
    // The browser hashes a block's text as UTF-8, while Html and Refusal insert these constants
    // through QLatin1String and then encode to UTF-8. The two hashes agree only while the
    // constants are plain ASCII; a non-ASCII byte would be re-encoded and the block refused.
    return "'sha256-" + QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Sha256).toBase64() + "'";
}

} // namespace

namespace SharePage {

// Every text the page shows, translated into the language current at the time of the call.
// ShareContent::Of stores it in each content, and content equality compares it. A switch of
// language therefore makes a new version, which brings the page its new words; the script then
// refills every element that carries data-word.
QJsonObject Words()
{
    // A key the script asks for that is missing here reads as an empty string in the script. The
    // table keys also serve as the data-label of each cell, which narrow screens show before the
    // cell's text when a table is stacked as one card per match.
    return {
        {QStringLiteral("brackets"), QCoreApplication::translate("MainWindow", "Brackets")},
        {QStringLiteral("orders"), QCoreApplication::translate("MainWindow", "Orders")},
        {QStringLiteral("results"), QCoreApplication::translate("MainWindow", "Results")},
        {QStringLiteral("winnersBracket"), QCoreApplication::translate("Controller", "Winners' Bracket")},
        {QStringLiteral("losersBracket"), QCoreApplication::translate("Controller", "Losers' Bracket")},
        {QStringLiteral("grandFinal"), QCoreApplication::translate("Controller", "Grand Final")},
        {QStringLiteral("thirdPlace"), QCoreApplication::translate("Controller", "Third Place")},
        {QStringLiteral("oneTree"),
         QCoreApplication::translate("Controller", "Derived matches appear when the bracket is one tree.")},
        // The open entries' names with "%1" for the number, filled in by
        // the page as OpenEntry fills it in.
        {QStringLiteral("winnerOf"), QCoreApplication::translate("OpenEntry", "#%1 Winner")},
        {QStringLiteral("loserOf"), QCoreApplication::translate("OpenEntry", "#%1 Loser")},
        {QStringLiteral("notNeeded"), OpenEntry::NotNeeded()},
        // The tables' words as the text export writes them.
        {QStringLiteral("round"), QCoreApplication::translate("Controller", "Round")},
        {QStringLiteral("level"), QCoreApplication::translate("Controller", "Level")},
        {QStringLiteral("bracket"), OrderTable::SectionHeader()},
        {QStringLiteral("player1"), QCoreApplication::translate("Controller", "Player 1")},
        {QStringLiteral("player2"), QCoreApplication::translate("Controller", "Player 2")},
        {QStringLiteral("score"), QCoreApplication::translate("Controller", "Score")},
        {QStringLiteral("matchNumber"), QCoreApplication::translate("Controller", "#%1")},
        {QStringLiteral("sectionWinners"), OrderTable::SectionText(DerivedBracket::Section::Winners)},
        {QStringLiteral("sectionLosers"), OrderTable::SectionText(DerivedBracket::Section::Losers)},
        {QStringLiteral("sectionGrandFinal"), OrderTable::SectionText(DerivedBracket::Section::GrandFinal)},
        {QStringLiteral("sectionThirdPlace"), OrderTable::SectionText(DerivedBracket::Section::ThirdPlace)},
        {QStringLiteral("rank"), QCoreApplication::translate("Controller", "Rank")},
        {QStringLiteral("player"), QCoreApplication::translate("Controller", "Player")},
        {QStringLiteral("place"), QCoreApplication::translate("ResultTable", "#%1")},
        {QStringLiteral("noPlace"), QCoreApplication::translate("Controller", "N/A")},
        // The page's own.
        {QStringLiteral("offline"), QCoreApplication::translate("SharePage", "Connection lost: trying again...")},
        {QStringLiteral("find"), QCoreApplication::translate("SharePage", "Find a player")},
        {QStringLiteral("noneFound"), QCoreApplication::translate("SharePage", "No player of that name.")},
        {QStringLiteral("played"), QCoreApplication::translate("SharePage", "Played")},
        {QStringLiteral("toPlay"), QCoreApplication::translate("SharePage", "To play")},
        {QStringLiteral("waiting"), QCoreApplication::translate("SharePage", "Waiting for an opponent")},
        {QStringLiteral("tv"), QCoreApplication::translate("SharePage", "TV view")},
        {QStringLiteral("leaveTv"), QCoreApplication::translate("SharePage", "Leave TV view")},
        {QStringLiteral("codeNeeded"),
         QCoreApplication::translate("SharePage", "An access code is needed to watch this tournament.")},
        {QStringLiteral("code"), QCoreApplication::translate("SharePage", "Access code")},
        {QStringLiteral("open"), QCoreApplication::translate("SharePage", "Open")},
    };
}

// The script shows a delta only when its instance matches and its base is the version already
// shown. A hello, or a delta announcing another instance or a later version, makes it fetch the
// whole JSON again. A failed fetch is retried after a pause, and a fetch asked for while one is
// running is made once more after it ends.
QByteArray Html(const QString &title, const QJsonObject &words)
{
    // An empty title falls back to the fixed name, and the tab title is then that name alone. A
    // title such as "Spring Cup" becomes "Spring Cup - " followed by the name.
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Lumora") : title;
    const QString pageTitle = title.isEmpty() ? shownTitle : title + QStringLiteral(" - Lumora");
    // Opens a section whose id is the key. The navigation's #brackets, #orders and #results links
    // point at these ids, and the script scrolls to the address's hash once the first JSON is
    // drawn. The heading carries data-word, so a later change of language rewrites it.
    const auto section = [&words](const char *key) {
        // Both placeholders are filled in one pass, so a translated heading that holds "%2" is not
        // replaced in turn.
        return QStringLiteral("<section id=\"%1\"><h2 data-word=\"%1\">%2</h2>").arg(QLatin1String(key),
                                                                                    Attribute(words, key));
    };
    // The ids here are the ones the script looks up when it starts: title, state, find, found,
    // tvButton, drawing, orderView, resultView and tv, plus data-json, data-live and data-offline
    // on body. The data-keep names let a redraw restore each table's scroll position.
    QString html;
    // The referrer policy keeps the page's address, and the ?code= in it, out of any request the
    // page makes. data-offline gives the script its offline word before any JSON arrives. The TV
    // stage sits outside main, which the TV view hides. The search field's placeholder and
    // aria-label share %1, and one arg fills both.
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                           "<meta name=\"referrer\" content=\"no-referrer\">\n<title>")
            + pageTitle.toHtmlEscaped() + QStringLiteral("</title>\n<style>") + QLatin1String(Style)
            + QStringLiteral("</style></head>\n<body data-json=\"%1\" data-live=\"%2\" data-offline=\"%3\">\n")
                  .arg(QLatin1String(JsonPath), QLatin1String(LivePath), Attribute(words, "offline"))
            + QStringLiteral("<header><h1 id=\"title\">") + shownTitle.toHtmlEscaped() + QStringLiteral("</h1>")
            + QStringLiteral("<nav><a href=\"#brackets\" data-word=\"brackets\">%1</a>"
                             "<a href=\"#orders\" data-word=\"orders\">%2</a>"
                             "<a href=\"#results\" data-word=\"results\">%3</a></nav>")
                  .arg(Attribute(words, "brackets"), Attribute(words, "orders"), Attribute(words, "results"))
            + QStringLiteral("<input id=\"find\" type=\"search\" autocomplete=\"off\" placeholder=\"%1\" "
                             "aria-label=\"%1\">")
                  .arg(Attribute(words, "find"))
            + QStringLiteral("<button id=\"tvButton\" type=\"button\" data-word=\"tv\">%1</button>")
                  .arg(Attribute(words, "tv"))
            + QStringLiteral("<span id=\"state\" role=\"status\"></span>"
                             "<div id=\"found\" aria-live=\"polite\" hidden></div></header>\n<main>\n")
            + section("brackets") + QStringLiteral("<div id=\"drawing\"></div></section>\n") + section("orders")
            + QStringLiteral("<div class=\"view\" id=\"orderView\" data-keep=\"orders\"></div></section>\n")
            + section("results")
            + QStringLiteral("<div class=\"view\" id=\"resultView\" data-keep=\"results\"></div></section>\n"
                             "</main>\n<div id=\"tv\"></div>\n<script>")
            + QLatin1String(Script) + QStringLiteral("</script>\n</body></html>\n");
    // Only the title and the words vary from one call to the next; everything else in the page is
    // fixed text.
    return html.toUtf8();
}

// Built once: Style and Script never change, so their hashes never change either. Changing any
// byte of either text changes its hash here as well, since both come from the same constant.
QByteArray SecurityPolicy()
{
    // Only the two hashed inline blocks may run or apply. connect-src 'self' is what allows the
    // script's fetch of the JSON and its ws: or wss: live socket to the page's own host. Nothing
    // else may be loaded, and no form may be submitted. frame-ancestors 'none' keeps the page out
    // of other pages' frames.
    static const QByteArray policy = "default-src 'none'; style-src " + Hash(Style) + "; script-src " + Hash(Script)
                                     + "; connect-src 'self'; base-uri 'none'; form-action 'none'; "
                                       "frame-ancestors 'none'";
    return policy;
}

// A page for a visitor without the right access code. Its form sends a GET to "/" with the typed
// text as code, so the browser opens the same kind of address that ShareAddresses::Urls builds.
QByteArray Refusal(const QJsonObject &words)
{
    // No script at all: the three words fill the message, the field's label and the button, each
    // escaped by Attribute.
    const QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<meta name=\"referrer\" content=\"no-referrer\">\n<title>Lumora</title>\n<style>")
        + QLatin1String(RefusalStyle)
        + QStringLiteral("</style></head>\n<body><main><h1>Lumora</h1><p>%1</p>\n"
                         "<form method=\"get\" action=\"/\"><label for=\"code\">%2</label>"
                         "<input id=\"code\" name=\"code\" type=\"text\" required autofocus autocomplete=\"off\" "
                         "autocapitalize=\"none\" spellcheck=\"false\"><button type=\"submit\">%3</button></form>"
                         "</main></body></html>\n")
              .arg(Attribute(words, "codeNeeded"), Attribute(words, "code"), Attribute(words, "open"));
    return html.toUtf8();
}

QByteArray RefusalSecurityPolicy()
{
    // Only the style block applies, and with default-src 'none' no script may run. form-action
    // 'self' lets the form submit to this server only.
    static const QByteArray policy = "default-src 'none'; style-src " + Hash(RefusalStyle)
                                     + "; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";
    return policy;
}

} // namespace SharePage
