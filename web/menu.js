// The menu of everything beyond the designed window: opened by a right click on the window,
// by the menu button beside it (for touch screens), and by Shift+F10 or the menu key. It is
// a list of entries in groups; the arrow keys move in it, Enter or Space chooses, Escape
// closes it and gives the keyboard back to where it was.
"use strict";

function makeMenu(stage, root, button) {
  const menu = document.createElement("div");
  menu.id = "Menu";
  menu.setAttribute("role", "menu");
  menu.setAttribute("aria-label", tr("Menu"));
  menu.hidden = true;
  stage.appendChild(menu);
  let returnTo = null;

  const items = () => [...menu.querySelectorAll("[role^=menuitem]")];

  function close(giveBack = true) {
    if (menu.hidden) {
      return;
    }
    menu.hidden = true;
    button.setAttribute("aria-expanded", "false");
    if (giveBack && returnTo && document.contains(returnTo)) {
      returnTo.focus();
    }
  }

  function open(x, y) {
    returnTo = document.activeElement && document.activeElement !== document.body ? document.activeElement : null;
    menu.hidden = false;
    button.setAttribute("aria-expanded", "true");
    const width = menu.offsetWidth, height = menu.offsetHeight;
    menu.style.left = Math.max(0, Math.min(x, innerWidth - width)) + "px";
    menu.style.top = Math.max(0, Math.min(y, innerHeight - height)) + "px";
    items()[0]?.focus();
  }

  menu.addEventListener("keydown", (event) => {
    const list = items();
    const at = list.indexOf(document.activeElement);
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      const step = event.key === "ArrowDown" ? 1 : -1;
      list[(at + step + list.length) % list.length].focus();
    } else if (event.key === "Home" || event.key === "End") {
      list[event.key === "Home" ? 0 : list.length - 1].focus();
    } else if (event.key === "Escape" || event.key === "Tab") {
      close();
    } else if (event.key === "Enter" || event.key === " ") {
      document.activeElement.click();
    } else {
      return;
    }
    event.preventDefault();
  });
  document.addEventListener("pointerdown", (event) => {
    if (!menu.hidden && !menu.contains(event.target) && event.target !== button) {
      close(false);
    }
  });
  root.addEventListener("contextmenu", (event) => {
    event.preventDefault();
    open(event.clientX, event.clientY);
  });
  button.addEventListener("click", () => {
    if (menu.hidden) {
      const r = button.getBoundingClientRect();
      open(r.left, r.bottom);
    } else {
      close();
    }
  });
  document.addEventListener("keydown", (event) => {
    if ((event.key === "F10" && event.shiftKey) || event.key === "ContextMenu") {
      event.preventDefault();
      const r = (document.activeElement && root.contains(document.activeElement) ? document.activeElement : root)
        .getBoundingClientRect();
      open(r.left + 4, r.top + 4);
    }
  });

  return {
    // A group of entries, set off from the one before: {text, key?, lang?, run}; `heading` names it.
    addGroup(entries, heading) {
      if (menu.childElementCount > 0) {
        const line = document.createElement("div");
        line.setAttribute("role", "separator");
        menu.appendChild(line);
      }
      if (heading) {
        const title = document.createElement("div");
        title.className = "heading";
        title.textContent = heading;
        title.setAttribute("aria-hidden", "true");
        menu.appendChild(title);
      }
      for (const entry of entries) {
        const item = document.createElement("button");
        item.type = "button";
        item.setAttribute("role", "checked" in entry ? "menuitemcheckbox" : "menuitem");
        if ("checked" in entry) {
          item.setAttribute("aria-checked", String(entry.checked));
        }
        item.tabIndex = -1;
        if (entry.id) {
          item.id = entry.id;
        }
        if (entry.lang) {
          item.lang = entry.lang; // a text in a language of its own: a lesson's title, a language's name
        }
        const text = document.createElement("span");
        text.textContent = entry.text;
        item.appendChild(text);
        if (entry.key) {
          const key = document.createElement("span");
          key.className = "key";
          key.textContent = entry.key;
          item.appendChild(key);
          item.setAttribute("aria-keyshortcuts", entry.key.replace(/\s/g, ""));
        }
        item.addEventListener("click", () => {
          close();
          entry.run();
        });
        menu.appendChild(item);
      }
    },
    close,
  };
}
