#include "net/sharepage.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include "net/sharecontent.h"

namespace {

constexpr char Style[] = R"(body{margin:0;font-family:sans-serif;background:#fff;color:#111}
header{position:sticky;top:0;z-index:1;display:flex;flex-wrap:wrap;gap:.3em 1.2em;align-items:baseline;
padding:.4em .8em;background:#f4f4f4;border-bottom:1px solid #ccc}
h1{font-size:1.2em;margin:0}
nav a{margin-right:1em}
#state{color:#b00020}
section{padding:.4em .8em}
h2{font-size:1.1em;margin:.6em 0}
.view{overflow:auto;-webkit-overflow-scrolling:touch;max-width:100%}
.drawing svg{display:block;width:100%;height:auto}
table{border-collapse:collapse}
th,td{border:1px solid #ccc;padding:.25em .6em;text-align:left;white-space:nowrap}
tbody tr:nth-child(even){background:#f6f6f6}
@media (min-width:1600px){body{font-size:1.5em}})";

constexpr char Script[] = R"((function () {
  'use strict';
  var shown = Number(document.body.getAttribute('data-version'));
  var state = document.getElementById('state');
  var code = new URLSearchParams(location.search).get('code');
  var views = {bracket: 'bracket', orders: 'orderView', results: 'resultView'};
  var decoder = new TextDecoder();
  function update(message) {
    if (message.version <= shown)
      return;
    shown = message.version;
    var x = window.scrollX, y = window.scrollY;
    Object.keys(views).forEach(function (key) {
      var view = document.getElementById(views[key]);
      var left = view.scrollLeft, top = view.scrollTop;
      view.innerHTML = message[key];
      view.scrollLeft = left;
      view.scrollTop = top;
    });
    document.getElementById('title').textContent = message.title;
    document.title = message.pageTitle;
    document.body.setAttribute('data-version', String(shown));
    window.scrollTo(x, y);
  }
  function connect() {
    var url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host
      + document.body.getAttribute('data-live');
    if (code !== null)
      url += '?code=' + encodeURIComponent(code);
    var socket = new WebSocket(url);
    socket.binaryType = 'arraybuffer';
    socket.onopen = function () { state.textContent = ''; };
    socket.onmessage = function (event) {
      update(JSON.parse(typeof event.data === 'string' ? event.data : decoder.decode(event.data)));
    };
    socket.onclose = function () {
      state.textContent = document.body.getAttribute('data-offline');
      setTimeout(connect, 3000);
    };
  }
  connect();
})();)";

QString ShownTitle(const ShareContent &content)
{
    return content.title.isEmpty() ? QStringLiteral("Lumora") : content.title;
}

QString PageTitle(const ShareContent &content)
{
    return content.title.isEmpty() ? QStringLiteral("Lumora") : content.title + QStringLiteral(" - Lumora");
}

} // namespace

namespace SharePage {

QByteArray Html(const ShareContent &content, const QString &bracket, quint64 version)
{
    const QString brackets = content.words.brackets.toHtmlEscaped();
    const QString orders = content.words.orders.toHtmlEscaped();
    const QString results = content.words.results.toHtmlEscaped();
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                           "<meta name=\"referrer\" content=\"no-referrer\">\n<title>")
            + PageTitle(content).toHtmlEscaped() + QStringLiteral("</title>\n<style>") + QLatin1String(Style)
            + QStringLiteral("</style></head>\n<body data-version=\"%1\" data-live=\"%2\" data-offline=\"")
                  .arg(version)
                  .arg(QLatin1String(LivePath))
            + content.words.offline.toHtmlEscaped()
            + QStringLiteral("\">\n<header><h1 id=\"title\">") + ShownTitle(content).toHtmlEscaped()
            + QStringLiteral("</h1><nav><a href=\"#brackets\">") + brackets
            + QStringLiteral("</a><a href=\"#orders\">") + orders + QStringLiteral("</a><a href=\"#results\">")
            + results + QStringLiteral("</a></nav><span id=\"state\"></span></header>\n")
            + QStringLiteral("<section id=\"brackets\"><h2>") + brackets
            + QStringLiteral("</h2><div class=\"view\" id=\"bracket\">") + bracket
            + QStringLiteral("</div></section>\n<section id=\"orders\"><h2>") + orders
            + QStringLiteral("</h2><div class=\"view\" id=\"orderView\">") + content.orders
            + QStringLiteral("</div></section>\n<section id=\"results\"><h2>") + results
            + QStringLiteral("</h2><div class=\"view\" id=\"resultView\">") + content.results
            + QStringLiteral("</div></section>\n<script>") + QLatin1String(Script)
            + QStringLiteral("</script>\n</body></html>\n");
    return html.toUtf8();
}

QByteArray LiveMessage(const ShareContent &content, const QString &bracket, quint64 version)
{
    const QJsonObject message{
        {QStringLiteral("version"), qint64(version)},
        {QStringLiteral("title"), ShownTitle(content)},
        {QStringLiteral("pageTitle"), PageTitle(content)},
        {QStringLiteral("bracket"), bracket},
        {QStringLiteral("orders"), content.orders},
        {QStringLiteral("results"), content.results},
    };
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QByteArray SecurityPolicy()
{
    static const QByteArray policy =
        "default-src 'none'; style-src 'unsafe-inline'; img-src data:; connect-src 'self'; base-uri 'none'; "
        "form-action 'none'; frame-ancestors 'none'; script-src 'sha256-"
        + QCryptographicHash::hash(QByteArray(Script), QCryptographicHash::Sha256).toBase64() + "'";
    return policy;
}

} // namespace SharePage
