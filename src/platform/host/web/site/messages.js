// The page's messages over the picture: the program's notices and the
// page's own, why it could not start or stopped with a way on, and its
// questions.
import { velmora } from './signals.js';

const messageBox = document.getElementById('message');
const messageText = document.getElementById('message-text');
const messageField = document.getElementById('message-field');
const messageButtons = document.getElementById('message-buttons');

// The box with a text, an address to copy and buttons ({ label, action }),
// the first focused: Enter or a tap takes it.
function show(kind, text, { field = null, buttons = [] } = {}) {
  messageBox.className = kind;
  messageText.textContent = text;
  messageField.hidden = field === null;
  messageField.value = field || '';
  messageButtons.replaceChildren(
    ...buttons.map(({ label, action }) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', () => {
        putAway();
        action();
      });
      return button;
    }),
  );
  messageBox.hidden = false;
  if (field !== null) messageField.select();
  if (buttons.length) messageButtons.firstChild.focus();
}

// Escape in a box with buttons takes its last: "Go on playing", "Close".
messageBox.addEventListener('keydown', (e) => {
  if (e.key !== 'Escape' || !messageButtons.lastChild || messageBox.className === 'ended') return;
  // Not the game's Escape as well, once the box is put away.
  e.preventDefault();
  e.stopPropagation();
  messageButtons.lastChild.click();
});

function putAway() {
  const inside = messageBox.contains(document.activeElement);
  messageBox.hidden = true;
  messageBox.className = '';
  messageButtons.replaceChildren();
  // The keys go to the game again.
  if (inside) document.getElementById('screen').focus();
}

// Whether a key or a tap is the page's box's (a button or the address in
// it), not the game's.
export const inMessage = (target) => target instanceof Node && messageBox.contains(target) && !messageBox.hidden;

// A message over the picture: the page goes on, and the next tap or key
// (which the game also takes) puts it away. Notices that come together
// show together.
export function notice(text) {
  const shown = !messageBox.hidden && messageBox.className === 'notice';
  show('notice', shown ? `${messageText.textContent}\n\n${text}` : text);
  console.warn(text);
}
const putNoticeAway = (e) => {
  if (messageBox.className === 'notice' && !inMessage(e.target)) putAway();
};
window.addEventListener('pointerdown', putNoticeAway, true);
window.addEventListener('keydown', putNoticeAway, true);

// The page cannot go on by itself: it says why, and offers the way on
// (again), focused.
export function fail(text, again = null) {
  velmora.state = 'failed';
  show('failure', text, again ? { buttons: [again] } : {});
  console.error(text);
}

// The program has ended by itself (EXIT): the page says so and offers to
// start it again.
export function ended(text, again) {
  show('ended', text, { buttons: [again] });
}

// A question: the first answer focused.
export const ask = (text, buttons) => show('question', text, { buttons });

// A text with an address to copy, selected, and a button that closes it.
export const offerText = (text, field, close) => show('question', text, { field, buttons: [{ label: close, action: () => {} }] });
